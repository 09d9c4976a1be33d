// scripts/run-local, as `make run` calls it: the demo server, velkin's output alone on stdout, and
// the words of ARGS passed as typed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/json/json.h"
#include "cli/testing/spawn_testing.h"

namespace velkin::cli {
namespace {

using namespace std::chrono_literals;

// Splits the output at line breaks and parses each piece. "{}\n[1]\nx" gives two values and
// allJson false, both because [1] is no object and because start ends at 7 while the size is 8.
// Empty output gives no values and leaves allJson true, so callers check the number of values as
// well.
std::vector<json::Value> jsonLines(const std::string& out, bool& allJson) {
  std::vector<json::Value> values;
  allJson = true;
  size_t start = 0;
  for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    auto parsed = json::parse(out.substr(start, end - start));
    if (!parsed || !parsed.value->isObject()) allJson = false;
    // A line that does not parse still takes a place, so an index into the result is also the
    // line's index in the output.
    values.push_back(parsed ? *parsed.value : json::Value());
  }
  if (start != out.size()) allJson = false;  // a last line without its line break
  return values;
}

// A missing key or a value that is no object gives the shared static none, so calls can be nested
// without checks between them. Otherwise the reference points into v, which must outlive it.
const json::Value& at(const json::Value& v, std::string_view key) {
  static const json::Value none;
  const json::Value* m = v.isObject() ? v.asObject().find(key) : nullptr;
  return m ? *m : none;
}

std::string textAt(const json::Value& v, std::string_view key) {
  return at(v, key).isString() ? at(v, key).asString() : "";
}

// The test does not split args itself: the whole string travels in VELKIN_RUN_ARGS, and
// --words-from-env is the only word besides the binary.
testing::finishedVelkin runLocal(const std::string& args, std::chrono::seconds limit = 60s) {
  const char* path = std::getenv("PATH");
  std::vector<std::string> env = {"PATH=" + std::string(path ? path : "/usr/bin:/bin"), "HOME=/nonexistent",
                                  "VELKIN_RUN_ARGS=" + args};
  auto p = testing::startProgram(std::string(VELKIN_SOURCE_DIR) + "/scripts/run-local",
                                 {"--words-from-env", VELKIN_BINARY}, env);
  return testing::finishVelkin(p, limit);
}

TEST(RunLocal, WithoutWordsShowsTheFirstMinuteAsJsonLinesOnly) {
  testing::finishedVelkin f = runLocal("");
  ASSERT_EQ(f.exit, 0) << f.err;
  bool allJson = false;
  std::vector<json::Value> out = jsonLines(f.out, allJson);
  EXPECT_TRUE(allJson) << f.out;
  // Guards the fixed indexes 0 to 3 below and leaves room for at least one event after them.
  ASSERT_GE(out.size(), 5u) << f.out;

  EXPECT_EQ(textAt(out[0], "mode"), "local-demo");
  // This id ties the later lines together: the list and the completion event must both name the
  // task that was added.
  const std::string id = textAt(at(out[1], "task"), "id");
  ASSERT_FALSE(id.empty()) << f.out;
  bool listed = false;
  // When "tasks" is no array the loop runs over an empty one, so listed stays false and the
  // expectation below reports it.
  for (const auto& row : at(out[2], "tasks").isArray() ? at(out[2], "tasks").asArray() : json::Array{})
    listed = listed || textAt(row, "id") == id;
  EXPECT_TRUE(listed) << "the added task is not in the list: " << f.out;
  EXPECT_EQ(textAt(at(at(out[3], "task"), "status"), "meaning"), "done");
  bool completed = false;
  // The events start at index 4; the wanted one may stand anywhere among them.
  for (size_t i = 4; i < out.size(); ++i)
    completed = completed || (textAt(out[i], "kind") == "task_completed" && textAt(out[i], "task_id") == id);
  EXPECT_TRUE(completed) << "no task_completed event for the new task: " << f.out;
}

TEST(RunLocal, TheWordsOfArgsReachVelkinAsTyped) {
  // The two spaces, the unpaired quotes, the variable and the star are all things a shell would
  // act on. Evaluating this text would stop at the open quote or change the title, so the exact
  // title below shows that neither happened.
  testing::finishedVelkin f = runLocal("task  add --title Bob's\"$HOME*");
  ASSERT_EQ(f.exit, 0) << f.err;
  auto parsed = json::parse(f.out);
  ASSERT_TRUE(parsed) << f.out;
  EXPECT_EQ(textAt(at(*parsed.value, "task"), "title"), "Bob's\"$HOME*");
}

TEST(RunLocal, FollowOnceEndsWithTheDemoEvents) {
  testing::finishedVelkin f = runLocal("notifications --follow --once", 10s);
  // Checked before the exit code, so that a follow that runs on is reported as a time-out.
  ASSERT_TRUE(f.ended) << "the follow did not end within 10 s";
  EXPECT_EQ(f.exit, 0) << f.err;
  bool allJson = false;
  std::vector<json::Value> out = jsonLines(f.out, allJson);
  EXPECT_TRUE(allJson) << f.out;
  ASSERT_FALSE(out.empty());
  EXPECT_FALSE(textAt(out[0], "kind").empty()) << f.out;
}

}  // namespace
}  // namespace velkin::cli
