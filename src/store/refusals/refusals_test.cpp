#include "store/refusals/refusals.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/panic/panic.h"
#include "panic_testing.h"
#include "store/refusals/failure.h"

namespace velkin::store {
namespace {

using testing::panicOf;

std::vector<DataValue> numbers(int n) {
  std::vector<DataValue> items(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) items[static_cast<size_t>(i)].v = std::int64_t{i};
  return items;
}

DataValue listOf(int n) {
  DataValue v;
  v.v = DataList{numbers(n)};
  return v;
}

DataValue arrayOf(int n) {
  DataValue v;
  v.v = DataArray{numbers(n)};
  return v;
}

DataValue textOf(std::string s) {
  DataValue v;
  v.v = std::move(s);
  return v;
}

TEST(Refusals, ReasonClassesHoldAHundredEntries) {
  EXPECT_EQ(reasonClasses.size(), 100u);
  for (const char* word : {"invalid_input", "not_possible", "forbidden", "not_found", "conflict", "workspace_busy"})
    EXPECT_EQ(reasonClasses.at(word), word);
  EXPECT_EQ(reasonClasses.at("stale_revision"), "conflict");
  EXPECT_EQ(reasonClasses.at("has_work_inside"), "not_possible");
  EXPECT_EQ(reasonClasses.at("viewer_read_only"), "forbidden");
  EXPECT_EQ(reasonClasses.at("retired_host"), "retired_host");
  EXPECT_EQ(refusalListLimits, (std::map<std::string, int, std::less<>>{{"has_work_inside", 50},
                                                                        {"last_place_creator_blind", 50}}));
}

TEST(Refusals, ClassOf) {
  struct Case {
    const char* what;
    ErrorRef error;
    const char* classWord;
  };
  auto wrap = [](std::vector<ErrorRef> causes) { return std::make_shared<WrappedError>("wrapped", std::move(causes)); };
  auto failure = std::make_shared<Failure>();
  failure->Cause = ref(errNotFound);
  const Case cases[] = {
      {"a rule error value", std::make_shared<ruleError>(), "not_possible"},
      {"errNotPossible", ref(errNotPossible), "not_possible"},
      {"wrapping a rule error", wrap({std::make_shared<ruleError>()}), "not_possible"},
      {"wrapping a rule error and a conflict", wrap({ref(errConflict), std::make_shared<ruleError>()}), "not_possible"},
      {"busy and invalid", wrap({ref(errInvalidInput), ref(errWorkspaceBusy)}), "workspace_busy"},
      {"conflict", ref(errConflict), "conflict"},
      {"not allowed", ref(errNotAllowed), "forbidden"},
      {"a refusal", refuse(ref(errNotFound), "not_found", {}, ""), "not_found"},
      {"a failure", failure, "not_found"},
      {"invalid", invalid("x"), "invalid_input"},
      {"unrelated", wrap({}), ""},
      {"a plain error of its own text", std::make_shared<PlainError>("not found"), ""},
      {"nothing", nullptr, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(classOf(c.error), c.classWord) << c.what;
  // The rule error wraps the conflict error, yet a rule error is never a conflict.
  EXPECT_TRUE(errorIs(&errNotPossible, errConflict));
  EXPECT_NE(classOf(ref(errNotPossible)), "conflict");
}

TEST(Refusals, RefuseTexts) {
  ErrorRef forbidden = refuse(ref(errNotAllowed), "forbidden", {}, "");
  EXPECT_EQ(forbidden->text(), "not allowed");
  ErrorRef reused = refuse(ref(errConflict), "request_key_reused", {}, "key %q was used for %s %d times",
                           {"k1", "create_task", 3});
  EXPECT_EQ(reused->text(), "revision or request key conflict: key \"k1\" was used for create_task 3 times");
  EXPECT_EQ(refuse(ref(errConflict), "stale_revision", {}, "")->text(), "revision or request key conflict");
  // The values are ignored with an empty format; verbs that do not fit show in the text.
  EXPECT_EQ(refuse(ref(errNotFound), "not_found", {}, "", {"x"})->text(), "not found");
  EXPECT_EQ(refuse(ref(errNotFound), "not_found", {}, "%d %s", {"x"})->text(), "not found: %!d(string=x) %!s(MISSING)");
  // The class is the very error passed in.
  ErrorRef wrapped = std::make_shared<WrappedError>("outer", std::vector<ErrorRef>{ref(errNotFound)});
  auto r = std::dynamic_pointer_cast<const refusal>(refuse(wrapped, "not_found", {}, ""));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->class_, wrapped);
  EXPECT_EQ(r->reason, "not_found");
  EXPECT_EQ(r->text(), "outer");
}

TEST(Refusals, AReasonOfAnotherClassPanics) {
  EXPECT_EQ(panicOf([] { refuse(ref(errNotPossible), "stale_revision", {}, ""); }),
            "core: the reason stale_revision is not a reason of not_possible");
  EXPECT_EQ(panicOf([] { refuse(ref(errNotPossible), "no_such_reason", {}, ""); }),
            "core: the reason no_such_reason is not a reason of not_possible");
  for (const Error* e : std::initializer_list<const Error*>{&errInvalidInput, &errNotFound, &errConflict, &errNotPossible,
                                                            &errNotAllowed, &errWorkspaceBusy})
    EXPECT_EQ(panicOf([&] { refuse(ref(*e), "unauthorized", {}, ""); }),
              "core: the reason unauthorized is not a reason of " + classOf(e));
  ErrorRef classless = std::make_shared<PlainError>("x");
  EXPECT_EQ(panicOf([&] { refuse(classless, "forbidden", {}, ""); }), "core: the reason forbidden is not a reason of ");
  EXPECT_EQ(classOf(refuse(ref(errWorkspaceBusy), "workspace_busy", {}, "")), "workspace_busy");
}

TEST(Refusals, DataListsAreCutAndTheCallersDataStaysWhole) {
  const std::string longText(500, 'x');
  ErrorData data = {{"ids", listOf(25)},
                    {"exact", listOf(20)},
                    {"text", textOf(longText)},
                    {"array", arrayOf(30)},
                    {"none", DataValue{}}};
  const ErrorData before = data;
  auto r = std::dynamic_pointer_cast<const refusal>(refuse(ref(errNotPossible), "limit_reached", data, ""));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->data.at("ids"), listOf(20));
  EXPECT_EQ(r->data.at("exact"), listOf(20));
  EXPECT_EQ(r->data.at("text"), textOf(longText));
  EXPECT_EQ(std::get<DataArray>(r->data.at("array").v).items.size(), 30u);
  EXPECT_EQ(r->data.at("none"), DataValue{});
  EXPECT_EQ(data, before);
  EXPECT_EQ(boundedData("has_work_inside", {{"ids", listOf(60)}}).at("ids"), listOf(50));
  EXPECT_TRUE(boundedData("forbidden", {}).empty());
}

TEST(Refusals, InvalidAndFailureTexts) {
  ErrorRef e = invalid("timezone must be an IANA name such as America/Denver, or UTC; null clears it");
  EXPECT_EQ(e->text(), "invalid input: timezone must be an IANA name such as America/Denver, or UTC; null clears it");
  EXPECT_TRUE(errorIs(e.get(), errInvalidInput));
  EXPECT_EQ(invalid("%s is %d", {"limit", 5})->text(), "invalid input: limit is 5");
  Failure f;
  f.Operation = "op";
  f.Dependency = "db";
  f.Code = "configuration_error";
  f.Phase = "p";
  f.WriteOutcome = "none";
  f.Cause = ref(errConflict);
  f.Reason = "conflict";
  f.Data = {{"k", textOf("v")}};
  f.public_ = true;
  f.final_ = true;
  EXPECT_EQ(f.text(), "operation failed");
  EXPECT_EQ(classOf(&f), "conflict");
  EXPECT_EQ(Failure().text(), "operation failed");
  EXPECT_EQ(classOf(std::make_shared<Failure>()), "");
}

}  // namespace
}  // namespace velkin::store
