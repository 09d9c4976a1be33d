/*
 * Pins the two hint tables: their sizes, that no key repeats, the style of the texts, and the
 * answers for known and unknown keys.
 */
#include "cli/failures/hints.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velkin::cli {
namespace {

TEST(Hints, ReasonTable) {
  auto rows = reasonHints();
  ASSERT_EQ(rows.size(), 29u);
  EXPECT_EQ(rows.front().reason, "assignee_not_member");
  EXPECT_EQ(rows.back().reason, "template_outline_required");
  std::set<std::string_view> seen;
  for (const auto& row : rows) {
    // The insert reports false for a reason already seen. A lookup would hide such a repeat by
    // returning the first row.
    EXPECT_TRUE(seen.insert(row.reason).second) << row.reason;
    EXPECT_FALSE(row.hint.empty()) << row.reason;
    EXPECT_NE(row.hint.back(), '.') << row.reason;
  }
}

TEST(Hints, ReasonLookups) {
  const std::pair<std::string, std::string> cases[] = {
      {"stale_revision", "read it again with the get or list verb of its noun, then send the command with the new revision"},
      {"task_in_project", "detach it with velkin task edit --project-id \"\", or move the project with velkin project move"},
      {"limit_reached", "run velkin status to read the limits"},
      {"unknown_task_status",
       "read the workspace's statuses with velkin statuses list --workspace-id <id> and pass one of their ids or labels"},
      {"no_such_reason", ""},
      {"", ""},
  };
  for (const auto& [reason, hint] : cases) EXPECT_EQ(reasonHint(reason), hint) << reason;
}

TEST(Hints, DocumentReadersRequired) {
  const std::string_view hint = reasonHint("document_readers_required");
  // The backslashes below belong to the C++ literal only: the reader sees JSON with plain double
  // quotes inside single quotes, which a POSIX shell passes on unchanged.
  EXPECT_EQ(hint.size(), 294u);
  EXPECT_EQ(hint,
            "ask the person who should read it, then run the command again with --input "
            "'{\"belongs_to\":[{\"kind\":\"workspace\",\"id\":\"<id>\"}]}' for everyone there but viewers, or "
            "'{\"belongs_to\":[{\"kind\":\"private\",\"id\":\"<id>\"}]}' to keep it to that person and the owners; "
            "velkin project list gives a project's id");
}

TEST(Hints, RereadTable) {
  auto rows = rereadHints();
  ASSERT_EQ(rows.size(), 23u);
  std::set<std::string_view> seen;
  for (const auto& row : rows) {
    EXPECT_TRUE(seen.insert(row.kind).second) << row.kind;
    EXPECT_TRUE(row.text.starts_with("read ")) << row.kind;
  }
  EXPECT_EQ(rereadHint("task"), "read it again with velkin task get --task-id <id>");
  EXPECT_EQ(rereadHint("business_interview"), "read it again with velkin interview show");
  // One status and the whole set are read by the same list command, so their texts must not drift
  // apart.
  EXPECT_EQ(rereadHint("task_status"), rereadHint("task_status_set"));
  // An unknown kind gives the empty text, not an error, and so does an empty one.
  EXPECT_EQ(rereadHint("gizmo"), "");
  EXPECT_EQ(rereadHint(""), "");
}

}  // namespace
}  // namespace velkin::cli
