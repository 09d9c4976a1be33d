/*
 * Holds the exit table to its order, its wording and the server's code-to-exit rows, which are
 * kept apart from it, so a change to one without the other fails here.
 */
#include "cli/failures/exit_codes.h"

#include <gtest/gtest.h>

#include "cli/failures/server_error.h"
#include "cli/failures/tool_hints.h"

namespace velkin::cli {
namespace {

TEST(ExitCodes, TenInOrder) {
  auto table = exitTable();
  ASSERT_EQ(table.size(), 10u);
  for (size_t i = 0; i < table.size(); ++i) {
    // Index and exit number agree, which the tests below rely on when they index the table.
    EXPECT_EQ(table[i].exit, static_cast<int>(i));
    EXPECT_FALSE(table[i].nextStep.empty());
  }
  EXPECT_TRUE(table[0].codes.empty());
}

TEST(ExitCodes, EntryWords) {
  auto table = exitTable();
  EXPECT_EQ(exitEntryWords(table[0]), "done: success");
  EXPECT_EQ(exitEntryWords(table[3]), "read to find the right id: not_found");
  EXPECT_EQ(exitEntryWords(table[4]), "read what the message names, then retry: conflict");
}

// Every server code with an exit of its own is listed under that exit, as a whole word.
TEST(ExitCodes, ListsEachServerCodeUnderItsExit) {
  auto table = exitTable();
  for (const auto& row : serverCodeExits()) {
    EXPECT_TRUE(namesCommand(table[row.exit].codes, row.code)) << row.code;
    // No other row may name the code, or a reader would find two next steps for it.
    for (const auto& other : table) {
      if (other.exit != row.exit) {
        EXPECT_FALSE(namesCommand(other.codes, row.code)) << row.code << " under " << other.exit;
      }
    }
  }
  for (std::string_view code : {"write_unknown", "protocol_error", "unknown", "output_failed"})
    EXPECT_TRUE(namesCommand(table[9].codes, code)) << code;
  // These stand under both exits: 1 before the request was sent, 9 after.
  for (std::string_view code : {"canceled", "unexpected"}) {
    EXPECT_TRUE(namesCommand(table[1].codes, code)) << code;
    EXPECT_TRUE(namesCommand(table[9].codes, code)) << code;
  }
}

}  // namespace
}  // namespace velkin::cli
