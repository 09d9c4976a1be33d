/*
 * Checks the follow state file on a real temporary folder: the exact bytes written, the file's
 * mode, the replacement of an old file, and the judgement of what is read back. Writing and
 * reading are joined by sampleState() and sampleBytes, which describe the same state as a value
 * and as text. The hook of writeFollowState lets a test look at the folder, or inject a failure,
 * between the steps of a write.
 */
#include "cli/follow/follow_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/files/temp_dir_testing.h"

namespace velkin::cli {
namespace {

using base::testing::entriesOf;
using base::testing::modeOf;
using base::testing::readText;
using base::testing::TempDir;
using base::testing::writeText;

// Has <, > or & in the endpoint, a target and a kind, so that the escaping is tested in plain
// strings and inside lists.
followState sampleState() {
  followState s;
  s.Endpoint = "https://mcp.example/mcp?a<b>&c";
  s.Filters.Reach = "mine";
  s.Filters.Subscriptions = {"queue:<q>"};
  s.Filters.Kinds = {"a&b"};
  s.Position = "pos-1";
  return s;
}

// Unset lists are written as [] and unset strings as "", so a change of field order or of these
// forms breaks the comparison.
constexpr std::string_view sampleBytes =
    R"({"version":1,"endpoint":"https://mcp.example/mcp?a\u003cb\u003e\u0026c","filters":{"subscriptions":)"
    R"(["queue:\u003cq\u003e"],"reach":"mine","workspace_ids":[],"kinds":["a\u0026b"],"project_id":"",)"
    R"("category_id":"","life_area_id":"","exclude_agent":""},"position":"pos-1"})";

TEST(FollowStateTest, WritesTheExactCompactEncodingPrivately) {
  TempDir tmp;
  std::string path = tmp / "follow-default.json";
  ASSERT_FALSE(writeFollowState(path, sampleState()));
  EXPECT_EQ(readText(path), sampleBytes);
  EXPECT_EQ(modeOf(path), 0600u);
  EXPECT_EQ(entriesOf(tmp.path()), std::vector<std::string>{"follow-default.json"});

  auto saved = readFollowState(path);
  ASSERT_TRUE(saved.present && saved.valid);
  EXPECT_EQ(saved.state.Endpoint, sampleState().Endpoint);
  EXPECT_TRUE(saved.state.Filters.equal(sampleState().Filters));
  EXPECT_EQ(saved.state.Position, "pos-1");
}

TEST(FollowStateTest, TemporaryFileIsNamedAfterTheStateFileAndPrivate) {
  TempDir tmp;
  std::string path = tmp / "follow-x.json";
  // With a umask of 0 the process takes no permission bits away, so mode 0600 can only come from
  // the writer itself.
  mode_t old = ::umask(0);
  std::vector<std::string> seen;
  mode_t tempMode = 0;
  auto failure = writeFollowState(path, sampleState(), [&](std::string_view step) -> base::FileFailure {
    // At "place" the temporary file is written but not yet renamed, so it must be the folder's
    // only entry.
    if (step == "place") {
      seen = entriesOf(tmp.path());
      if (!seen.empty()) tempMode = modeOf(tmp / seen[0]);
    }
    return std::nullopt;
  });
  ::umask(old);
  ASSERT_FALSE(failure);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].rfind(".follow-x.json-", 0), 0u) << seen[0];
  EXPECT_GT(seen[0].size(), std::string(".follow-x.json-.tmp").size()) << "a random part";
  EXPECT_EQ(seen[0].substr(seen[0].size() - 4), ".tmp");
  EXPECT_EQ(tempMode, 0600u);
}

TEST(FollowStateTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  TempDir tmp;
  std::string path = tmp / "follow-default.json";
  writeText(path, "old");
  // Each step fails in turn over the same old file, so a temporary left by one round would also
  // show in the next.
  for (const char* failing : {"write", "sync", "place"}) {
    auto failure = writeFollowState(path, sampleState(), [&](std::string_view step) -> base::FileFailure {
      if (step == failing) return base::FileError{EIO, "injected"};
      return std::nullopt;
    });
    EXPECT_TRUE(failure) << failing;
    EXPECT_EQ(readText(path), "old") << failing;
    EXPECT_EQ(entriesOf(tmp.path()), std::vector<std::string>{"follow-default.json"}) << failing;
  }
  EXPECT_TRUE(writeFollowState(tmp / "missing/follow-default.json", sampleState()));
}

TEST(FollowStateTest, ReadingJudgesPresenceAndValidity) {
  TempDir tmp;
  std::string padded = std::string(sampleBytes);
  // Spaces before the closing brace are legal JSON, so the text grows to exactly 65536 bytes and
  // stays decodable. One more space makes 65537, which is over the limit by size alone.
  padded.insert(padded.size() - 1, followStateLimit - padded.size(), ' ');
  ASSERT_EQ(padded.size(), followStateLimit);
  struct Case {
    std::string name;
    std::optional<std::string> content;  // none: no file
    bool present, valid;
  } cases[] = {
      {"missing", std::nullopt, false, false},
      {"exactly the limit", padded, true, true},
      {"one byte more", padded + " ", true, false},
      {"version 2", R"({"version":2,"endpoint":"e","filters":{},"position":"p"})", true, false},
      {"no version", R"({"endpoint":"e","filters":{},"position":"p"})", true, false},
      {"broken", R"({"version":1,)", true, false},
      {"not an object", "[1]", true, false},
      {"wrong type", R"({"version":1,"filters":{"kinds":[1]}})", true, false},
      {"without lists", R"({"version":1,"endpoint":"e","filters":{"reach":"mine"},"position":"p"})", true, true},
  };
  for (const auto& c : cases) {
    std::string path = tmp / "follow-t.json";
    ::unlink(path.c_str());
    if (c.content) writeText(path, *c.content);
    auto saved = readFollowState(path);
    EXPECT_EQ(saved.present, c.present) << c.name;
    EXPECT_EQ(saved.valid, c.valid) << c.name;
    // A rejected file must not hand over half-decoded fields: the "version 2" case holds the
    // position "p", yet the state comes back empty.
    if (!c.valid) {
      EXPECT_TRUE(saved.state.Position.empty() && saved.state.Endpoint.empty()) << c.name;
    }
  }
  // A directory at the path counts as present, because only a missing file gives present = false.
  ASSERT_EQ(::mkdir((tmp / "dir.json").c_str(), 0700), 0);
  auto dir = readFollowState(tmp / "dir.json");
  EXPECT_TRUE(dir.present);
  EXPECT_FALSE(dir.valid);
}

// A file that leaves the lists out must still match the default options; otherwise a follower
// would drop its saved position.
TEST(FollowStateTest, StateWithoutListsEqualsFiltersWithEmptyLists) {
  TempDir tmp;
  writeText(tmp / "f.json", R"({"version":1,"endpoint":"e","filters":{"reach":"mine"},"position":"p"})");
  auto saved = readFollowState(tmp / "f.json");
  ASSERT_TRUE(saved.valid);
  followOptions none;
  EXPECT_TRUE(saved.state.Filters.equal(none.filters()));
}

}  // namespace
}  // namespace velkin::cli
