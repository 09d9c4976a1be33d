/*
 * Checks the way from a server refusal to the finished Error: the exit by code, the hint by reason
 * and kind, and the parsing of a tool error's text. Tests that reach hints or patterns run on the
 * fixture, which builds the failure tables first; the exit table and the shared records are tested
 * without it. Commands come from a fake catalogue, or from nullptr where only the message is of
 * interest.
 */
#include "cli/failures/server_error.h"

#include <gtest/gtest.h>

#include "cli/failures/failure_patterns.h"
#include "cli/testing/fake_commands.h"

namespace velkin::cli {
namespace {

// Has 32 lower-case hex digits. The parse table shortens it, lengthens it and swaps in capitals to
// show that each of these is refused.
const std::string ref = "0123456789abcdef0123456789abcdef";
// The wording expected when the kind is missing, unknown or not a string.
const std::string staleHint = "read it again with the get or list verb of its noun, then send the command with the new revision";
// Takes the place of the server's text in each row of the parse table that cannot be read.
const std::string unreadable = "the server returned an error in a format this CLI cannot read";

// GoogleTest runs SetUpTestSuite once, before the first test of this suite. The name differs from
// the plain ServerError suite because one suite cannot mix TEST and TEST_F.
class ServerErrorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { buildFailureTables(); }
};

TEST(ServerError, CodeExits) {
  // The empty code and "NOT_FOUND" show that the lookup is exact and minds case: both miss the
  // table and get 9.
  const std::pair<std::string, int> cases[] = {
      {"invalid_input", 2}, {"malformed_request", 2}, {"request_rejected", 2}, {"unknown_method", 2},
      {"not_found", 3},     {"conflict", 4},          {"unauthorized", 5},     {"forbidden", 6},
      {"insufficient_scope", 6}, {"terms_required", 6}, {"rate_limited", 7},  {"workspace_busy", 7},
      {"not_possible", 8},  {"write_unknown", 9},     {"panic", 9},            {"internal_error", 9},
      {"database_error", 9}, {"", 9},               {"NOT_FOUND", 9},
  };
  for (const auto& [code, exit] : cases) EXPECT_EQ(serverCodeExit(code), exit) << code;
  // A code added to the table fails here until this number is raised, which is the moment to add
  // its row above as well.
  EXPECT_EQ(serverCodeExits().size(), 13u);
}

TEST_F(ServerErrorTest, FieldsAndReasonHint) {
  json::Object data;
  data.set("limit", json::Value::numberText("10"));
  // data is passed as a copy and stays whole for the comparison below, while serverError moves its
  // own parameter into the Error.
  Error e = serverError("not_possible", "limit_reached", "too many tasks", ref, data, testing::fakeCommandsOf());
  EXPECT_EQ(e.exit, 8);
  EXPECT_EQ(e.code, "not_possible");
  EXPECT_EQ(e.reason, "limit_reached");
  EXPECT_EQ(e.message, "too many tasks");
  EXPECT_EQ(e.reference, ref);
  ASSERT_TRUE(e.data.has_value());
  EXPECT_EQ(*e.data, data);
  EXPECT_EQ(e.hint, "run velkin status to read the limits");
  // serverError sets neither of these two fields, so they must keep their defaults.
  EXPECT_TRUE(e.requestKey.empty());
  EXPECT_FALSE(e.retryAfter.has_value());

  // With a reason that has no hint and a message that names no tool, nothing is left to build a
  // hint from.
  Error plain = serverError("not_found", "no_row_for_this", "gone", "", std::nullopt, testing::fakeCommandsOf());
  EXPECT_EQ(plain.exit, 3);
  EXPECT_TRUE(plain.hint.empty());
  EXPECT_FALSE(plain.data.has_value());
}

TEST_F(ServerErrorTest, StaleRevisionHintFollowsKind) {
  // Takes a json::Value and not a string, so that a row can pass the number 7 as a kind and get
  // the general wording.
  auto withKind = [](json::Value kind) {
    json::Object o;
    o.set("kind", std::move(kind));
    return std::optional<json::Object>(std::move(o));
  };
  struct Case {
    std::optional<json::Object> data;
    std::string message;
    std::string want;
  };
  // The last row shows both parts of a hint: the stale text comes first, and as it does not name
  // velkin task list, the command sentence follows after "; ".
  const Case cases[] = {
      {withKind("task"), "the task was changed",
       "read it again with velkin task get --task-id <id>, then send the command with the new revision"},
      {withKind("team_hook"), "changed", "read your hooks again with velkin hook list, then send the command with the new revision"},
      {withKind("gizmo"), "changed", staleHint},
      {withKind(json::Value::numberText("7")), "changed", staleHint},
      {std::nullopt, "changed", staleHint},
      // the reread text already names the tool's command
      {withKind("task"), "get_task saw a newer revision",
       "read it again with velkin task get --task-id <id>, then send the command with the new revision"},
      {std::nullopt, "list_tasks saw a newer revision",
       staleHint + "; on the command line, run velkin task list for the call the message names"},
  };
  for (const auto& c : cases) {
    Error e = serverError("conflict", "stale_revision", c.message, ref, c.data, testing::fakeCommandsOf());
    EXPECT_EQ(e.exit, 4);
    EXPECT_EQ(e.hint, c.want) << c.message;
  }
}

TEST_F(ServerErrorTest, WriteUnknownReplacesMessage) {
  // The message names a tool on purpose. It is replaced in the result, so only the hint can show
  // that the server's words were read first.
  Error e = serverError("write_unknown", "", "get_task timed out after commit", ref, std::nullopt,
                        testing::fakeCommandsOf());
  EXPECT_EQ(e.exit, 9);
  EXPECT_EQ(e.code, "write_unknown");
  EXPECT_EQ(e.message, "the write may have committed; read saved state before retrying");
  // the hint comes from the server's own words
  EXPECT_EQ(e.hint, "on the command line, run velkin task get for the call the message names");

  // These codes share exit 9 with write_unknown but keep their message, so the replacement must go
  // by the code and not by the exit.
  for (std::string code : {"panic", "internal_error", "database_error"}) {
    Error other = serverError(code, "", "it broke", "", std::nullopt, testing::fakeCommandsOf());
    EXPECT_EQ(other.exit, 9) << code;
    EXPECT_EQ(other.message, "it broke") << code;
  }
}

TEST_F(ServerErrorTest, ParseToolError) {
  // Starts with the blank that must stand before the parenthesis. Rows using tail.substr(1) drop
  // it and are refused, also when a line break stands there instead.
  const std::string tail = " (code=conflict, reason=stale_revision, reference=" + ref + ")";
  // One reason on each side of the limit: 40 characters are kept, 41 turn the whole text into the
  // unreadable failure.
  const std::string reason40(40, 'r');
  const std::string reason41(41, 'r');
  struct Case {
    std::string text;
    int exit;
    std::string code, reason, message;
  };
  // Line breaks, control characters and runs of blanks in the message each come out as one blank.
  // The literal is split after \x01 because a hex escape takes in the hex digits that follow it,
  // and "b" is one. The inner "(code=x)" stays in the message, as it has no reason and reference
  // after it.
  const Case cases[] = {
      {"the task was changed" + tail, 4, "conflict", "stale_revision", "the task was changed"},
      {"  \n the task was changed" + tail + " \n", 4, "conflict", "stale_revision", "the task was changed"},
      // text after the parenthesis does not matter
      {"the task was changed" + tail + "\n{\"code\":\"conflict\"}", 4, "conflict", "stale_revision",
       "the task was changed"},
      // the message may span lines and hold a parenthesis of its own
      {"line one\nline two (code=x) b" + tail, 4, "conflict", "stale_revision", "line one line two (code=x) b"},
      {"a\x01" "b   (code=not_found, reason=task_missing, reference=" + ref + ")", 3, "not_found", "task_missing", "a b"},
      {"m (code=not_possible, reason=" + reason40 + ", reference=" + ref + ")", 8, "not_possible", reason40, "m"},
      {"m (code=not_possible, reason=" + reason41 + ", reference=" + ref + ")", 9, "unknown", "", unreadable},
      {"m (code=conflict, reason=stale_revision, reference=" + ref.substr(1) + ")", 9, "unknown", "", unreadable},
      {"m (code=conflict, reason=stale_revision, reference=" + ref + "0)", 9, "unknown", "", unreadable},
      {"m (code=conflict, reason=stale_revision, reference=0123456789ABCDEF0123456789abcdef)", 9, "unknown", "",
       unreadable},
      {"m (code=Conflict, reason=stale_revision, reference=" + ref + ")", 9, "unknown", "", unreadable},
      {"tail" + tail.substr(1), 9, "unknown", "", unreadable},  // no blank before the parenthesis
      {"prefix\n" + tail.substr(1), 9, "unknown", "", unreadable},
      {"", 9, "unknown", "", unreadable},
      {"plain words from the server", 9, "unknown", "", unreadable},
  };
  for (const auto& c : cases) {
    Error e = parseToolError(c.text, testing::fakeCommandsOf());
    EXPECT_EQ(e.exit, c.exit) << c.text;
    EXPECT_EQ(e.code, c.code) << c.text;
    EXPECT_EQ(e.reason, c.reason) << c.text;
    EXPECT_EQ(e.message, c.message) << c.text;
    // Works because no readable row here has a code with exit 9. A row with "panic", say, would
    // keep its reference and need another check.
    EXPECT_EQ(e.reference, c.exit == 9 ? "" : ref) << c.text;
    EXPECT_FALSE(e.data.has_value());
  }
}

TEST_F(ServerErrorTest, ParseToolErrorHints) {
  // A tool error's text carries no data, so no kind is known and the general wording is used
  // although the message speaks of a task.
  Error e = parseToolError("the task was changed (code=conflict, reason=stale_revision, reference=" + ref + ")",
                           testing::fakeCommandsOf());
  EXPECT_EQ(e.hint, staleHint);
  // The reason adds no hint of its own here, so the command sentence stands alone, without a
  // leading "; ".
  Error named = parseToolError("get_task: no such task (code=not_found, reason=task_missing, reference=" + ref + ")",
                               testing::fakeCommandsOf());
  EXPECT_EQ(named.hint, "on the command line, run velkin task get for the call the message names");
}

TEST_F(ServerErrorTest, ParseToolErrorBoundsMessage) {
  const std::string tail = " (code=invalid_input, reason=too_long, reference=" + ref + ")";
  // The nullptr makes an empty CommandsOf, which withToolCommands accepts. In the second check 499
  // letters and the blank fill the 500 characters, and trimming then leaves 499.
  EXPECT_EQ(parseToolError(std::string(600, 'x') + tail, nullptr).message, std::string(500, 'x'));
  // the cut comes first, then the trim
  EXPECT_EQ(parseToolError(std::string(499, 'a') + " " + std::string(100, 'b') + tail, nullptr).message,
            std::string(499, 'a'));
  // characters, not bytes: 600 two-byte letters keep 500 of them
  std::string umlauts;
  // Each pass adds one letter of two bytes, so the 500 letters kept end at byte 1000.
  for (int i = 0; i < 600; ++i) umlauts += "\xc3\xa4";
  EXPECT_EQ(parseToolError(umlauts + tail, nullptr).message, umlauts.substr(0, 1000));
}

TEST(ServerError, SharedRecords) {
  const Error& u = errUnknownResult();
  EXPECT_EQ(u.exit, 9);
  EXPECT_EQ(u.code, "unknown");
  EXPECT_EQ(u.message, "the server returned a result this CLI cannot read");
  // Compares addresses: callers share one object and do not get a fresh copy each time.
  EXPECT_EQ(&u, &errUnknownResult());

  Error s = notSignedIn("the sign-in listener failed");
  EXPECT_EQ(s.exit, 5);
  EXPECT_EQ(s.code, "unauthenticated");
  EXPECT_EQ(s.message, "the sign-in listener failed");
}

}  // namespace
}  // namespace velkin::cli
