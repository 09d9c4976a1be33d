/*
 * Runs hooksToStderr on JSON literals and checks both of its outputs together: the value left to
 * print and the exact text on standard error. show() does the work for most tests, with a fresh
 * harness and App per call so that notes from one case can't reach the next. oneLine is also
 * tested directly for values that aren't text.
 */
#include "cli/verbs/result_hooks.h"

#include <gtest/gtest.h>

#include "cli/testing/run_harness.h"

namespace velkin::cli {
namespace {

json::Value parsed(std::string_view text) {
  auto p = json::parse(text);
  // ADD_FAILURE marks the test failed but lets it run on, so a null value is returned in place of
  // the bad JSON.
  if (!p) ADD_FAILURE() << "bad test JSON: " << p.error.message;
  return p ? *p.value : json::Value();
}

struct Shown {
  std::string printed;  // the value to print, as compact JSON
  std::string err;      // standard error
};

Shown show(std::string_view result, bool jsonMode = false) {
  RunHarness h;
  App app = newApp(h.options());
  app.globals.json = jsonMode;
  json::Value out = hooksToStderr(app, parsed(result));
  return {json::write(out), h.stderrText()};
}

// Seven lines come out of eight elements and the read_failed flag: "not an object" and 7 are
// skipped, leaving three lines from each list plus the notice. An object without text still gets
// its line, with nothing after the colon, and a set_by that isn't an object leaves the name blank.
TEST(HooksTest, HookLinesGoToStandardErrorAndLeaveTheResult) {
  std::string result = R"({"items":[],"hooks":{"read_failed":true,
      "yours":[{"text":"stretch first"},"not an object",{"text":"drink water"},{"no_text":1}],
      "team":{"workspace_name":"Acme","hooks":[
        {"text":"log hours","set_by":{"display_name":"Ann"}},
        7,
        {"text":"no one set this"},
        {"text":"set_by is a text","set_by":"Bob"}]}}})";
  Shown s = show(result);
  EXPECT_EQ(s.printed, R"({"items":[]})");
  EXPECT_EQ(s.err,
            "velkin: hooks: your saved rules for this moment could not be read\n"
            "velkin: hook (yours): stretch first\n"
            "velkin: hook (yours): drink water\n"
            "velkin: hook (yours): \n"
            "velkin: hook (Acme, set by Ann): log hours\n"
            "velkin: hook (Acme, set by ): no one set this\n"
            "velkin: hook (Acme, set by ): set_by is a text\n");
}

TEST(HooksTest, JsonModeKeepsHooksInTheResultAndWritesNothing) {
  std::string result = R"({"hooks":{"yours":[{"text":"stretch first"}]},"items":[]})";
  Shown s = show(result, true);
  // The expected text is the same input parsed and written again, so the check doesn't depend on
  // spacing or on how the writer orders members.
  EXPECT_EQ(s.printed, json::write(parsed(result)));
  EXPECT_EQ(s.err, "");
}

// A "hooks" member inside an array element stays where it is, since just the top-level object is
// looked at. In the last two cases the section is an object, but its members have the wrong types:
// "true" as text is not the boolean true, so no notice appears.
TEST(HooksTest, ResultsWithoutAHooksObject) {
  struct Case {
    const char* result;
    const char* printed;
  };
  const Case cases[] = {
      {R"([{"hooks":{"yours":[{"text":"x"}]}}])", R"([{"hooks":{"yours":[{"text":"x"}]}}])"},
      {R"({"items":[1]})", R"({"items":[1]})"},
      {R"("hooks")", R"("hooks")"},
      {R"(null)", R"(null)"},
      // a section of the wrong shape is still taken out, and shows nothing
      {R"({"a":1,"hooks":"stretch first"})", R"({"a":1})"},
      {R"({"a":1,"hooks":null})", R"({"a":1})"},
      {R"({"a":1,"hooks":[{"text":"x"}]})", R"({"a":1})"},
      {R"({"hooks":{"read_failed":"true","yours":{"text":"x"},"team":[]}})", R"({})"},
      {R"({"hooks":{"read_failed":false,"team":{"workspace_name":"Acme","hooks":{"text":"x"}}}})", R"({})"},
  };
  for (const auto& c : cases) {
    Shown s = show(c.result);
    EXPECT_EQ(s.printed, c.printed) << c.result;
    EXPECT_EQ(s.err, "") << c.result;
  }
}

TEST(HooksTest, HookTextIsShownOnOneLine) {
  // line feed, right-to-left override, soft hyphen, byte order mark, line separator, DEL, C1
  // control and a tab become spaces; the zero-width joiner and non-joiner stay.
  std::string result =
      R"({"hooks":{"yours":[{"text":"a\nb\u202Ec\u00ADd\uFEFFe\u2028f\u007Fg\u0085h\ti\u200Dj\u200Ck"}],)"
      R"("team":{"workspace_name":"Ac\r\nme\u2066","hooks":[{"text":"t","set_by":{"display_name":"A\u200Bnn"}}]}}})";
  Shown s = show(result);
  EXPECT_EQ(s.err,
            "velkin: hook (yours): a b c d e f g h i\u200Dj\u200Ck\n"
            "velkin: hook (Ac  me , set by A nn): t\n");
}

TEST(HooksTest, OneLineOfAValueThatIsNoText) {
  EXPECT_EQ(oneLine(nullptr), "");
  for (const char* v : {"1", "true", "null", "[\"x\"]", "{\"text\":\"x\"}"}) {
    json::Value value = parsed(v);
    EXPECT_EQ(oneLine(&value), "") << v;
  }
  json::Value text("a\u2029b");
  EXPECT_EQ(oneLine(&text), "a b");
}

}  // namespace
}  // namespace velkin::cli
