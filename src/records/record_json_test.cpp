/*
 * Pins down how record tables turn JSON text into a record and back. Most cases pass a text
 * through roundTrip, which decodes into a fresh record and returns the encoding; a case that
 * checks field states, or decodes twice into one record, keeps its own RecordValue. Expected
 * encodings are compared as whole strings, so member order, number spelling and left-out fields
 * all count. The SetMemberValue cases at the end cover the flag that the encoding does not show,
 * and the rule that a failed decode changes nothing.
 */
#include "records/record_json.h"

#include <gtest/gtest.h>

#include "records/area.h"
#include "records/plan.h"
#include "records/project.h"
#include "records/task.h"
#include "records/workspace.h"

namespace velkin::core {
namespace {

// Decodes text into a fresh record of def and writes it back; the failure text, if any, in error.
std::string roundTrip(const RecordDef& def, std::string_view text, std::string* error = nullptr) {
  // The record starts empty, so whatever the result holds beyond the keys of text comes from the
  // encoding rules for unset fields.
  RecordValue rv(def);
  base::FaultPtr err = decodeRecord(rv, text);
  // Written on success too, as the empty text, so one string can serve several calls without
  // carrying over an earlier failure.
  if (error) *error = err ? err->message : "";
  // Encoded even after a failure, which lets TypeFailures check what the record kept.
  return rv.encodeText();
}

TEST(RecordJson, EmptyObjectIntoTaskEdit) {
  RecordValue rv(records::TaskEditInput);
  ASSERT_EQ(decodeRecord(rv, "{}"), nullptr);
  EXPECT_EQ(rv.state("title"), FieldState::Omitted);
  // get gives null for a null patch as well as for an omitted one; state is what tells the two
  // apart.
  EXPECT_EQ(rv.get("title"), nullptr);
  // Only the required fields are written, at their zero values.
  EXPECT_EQ(rv.encodeText(), R"({"task_id":"","expected_revision":0})");
}

// Three inputs a patch must keep apart: no key is left out again, null comes back as null, and the
// empty text comes back as a value. The last case gives title before task_id and still expects
// task_id first, because output follows the table.
TEST(RecordJson, PatchTitleStates) {
  struct Case {
    std::string_view input;
    FieldState state;
    std::string_view encoded;
  };
  const Case cases[] = {
      {R"({"task_id":"t1"})", FieldState::Omitted, R"({"task_id":"t1","expected_revision":0})"},
      {R"({"task_id":"t1","title":null})", FieldState::Null, R"({"task_id":"t1","title":null,"expected_revision":0})"},
      {R"({"task_id":"t1","title":""})", FieldState::Set, R"({"task_id":"t1","title":"","expected_revision":0})"},
      {R"({"title":"New","task_id":"t1"})", FieldState::Set, R"({"task_id":"t1","title":"New","expected_revision":0})"},
  };
  for (const Case& c : cases) {
    // Cases share the same source lines, so the trace names the input that failed.
    SCOPED_TRACE(std::string(c.input));
    RecordValue rv(records::TaskEditInput);
    // A failed ASSERT leaves the whole test function, so the cases after it do not run.
    ASSERT_EQ(decodeRecord(rv, c.input), nullptr);
    EXPECT_EQ(rv.state("title"), c.state);
    EXPECT_EQ(rv.encodeText(), c.encoded);
  }
}

// Inside a patch an empty list is a value: [] is written as [], where a plain omitempty list would
// vanish. The three inputs must give three different outputs.
TEST(RecordJson, PatchListAndWindow) {
  EXPECT_EQ(roundTrip(records::ReviewInput, R"({"questions":[]})"), R"({"date":"","expected_revision":0,"questions":[]})");
  EXPECT_EQ(roundTrip(records::ReviewInput, R"({"questions":null})"), R"({"date":"","expected_revision":0,"questions":null})");
  EXPECT_EQ(roundTrip(records::ReviewInput, R"({"questions":["a"]})"), R"({"date":"","expected_revision":0,"questions":["a"]})");

  RecordValue rv(records::ReviewInput);
  ASSERT_EQ(decodeRecord(rv, R"({"adjustment_window":{"from":"2025-03-01"}})"), nullptr);
  ASSERT_EQ(rv.state("adjustment_window"), FieldState::Set);
  // The nested record is held in its own encoded form, so its required through appears as the
  // empty text although the input gave only from.
  EXPECT_EQ(rv.encodeText(), R"({"date":"","expected_revision":0,"adjustment_window":{"from":"2025-03-01","through":""}})");
}

// Text is not converted to a number: "3" in quotes fails and a bare 3 is accepted.
TEST(RecordJson, PatchIntegerTypeFailure) {
  std::string error;
  roundTrip(records::MilestoneSaveInput, R"({"sort_order":"3"})", &error);
  EXPECT_EQ(error, "json: cannot unmarshal string into Go struct field MilestoneSaveInput.sort_order of type int64");
  EXPECT_EQ(roundTrip(records::MilestoneSaveInput, R"({"sort_order":3})", &error), R"({"project_id":"","sort_order":3})");
  EXPECT_EQ(error, "");
}

// A patch that is required has no way to be left out. Omitted and null both give "text":null, so
// decoding the output again turns omitted into null; the empty text stays distinct.
TEST(RecordJson, RequiredPatchAlwaysWritten) {
  EXPECT_EQ(roundTrip(records::LoopFormatInput, R"({"loop":"morning"})"), R"({"workspace_id":"","loop":"morning","text":null,"expected_revision":0})");
  EXPECT_EQ(roundTrip(records::LoopFormatInput, R"({"text":null})"), R"({"workspace_id":"","loop":"","text":null,"expected_revision":0})");
  EXPECT_EQ(roundTrip(records::LoopFormatInput, R"({"text":""})"), R"({"workspace_id":"","loop":"","text":"","expected_revision":0})");
}

TEST(RecordJson, RequiredZeroAndFieldOrder) {
  RecordValue rv(records::TaskArchiveInput);
  // Set out of order; written in field order, required zeros included, no work_session.
  ASSERT_EQ(rv.set("expected_revision", json::Value::integer(0)), nullptr);
  // false is the zero value, yet it has to show up in the output because archived is required.
  ASSERT_EQ(rv.set("archived", json::Value(false)), nullptr);
  ASSERT_EQ(rv.set("task_id", json::Value("t9")), nullptr);
  EXPECT_EQ(rv.encodeText(), R"({"task_id":"t9","archived":false,"expected_revision":0})");
  // The optional field appears once it holds a non-empty text, and stands last because of its
  // place in the table, not because it was set last.
  ASSERT_EQ(rv.set("work_session", json::Value("s1")), nullptr);
  EXPECT_EQ(rv.encodeText(), R"({"task_id":"t9","archived":false,"expected_revision":0,"work_session":"s1"})");
}

TEST(RecordJson, AbsentFields) {
  // private never given is left out; given false it is written.
  EXPECT_EQ(roundTrip(records::TaskEditInput, R"({"task_id":"t"})"), R"({"task_id":"t","expected_revision":0})");
  EXPECT_EQ(roundTrip(records::TaskEditInput, R"({"task_id":"t","private":false})"),
            R"({"task_id":"t","expected_revision":0,"private":false})");
  // null makes it absent again.
  RecordValue rv(records::TaskEditInput);
  // Both decodes go into the same record, so the null in the second acts on the true left by the
  // first.
  ASSERT_EQ(decodeRecord(rv, R"({"private":true})"), nullptr);
  EXPECT_TRUE(rv.given("private"));
  ASSERT_EQ(decodeRecord(rv, R"({"private":null})"), nullptr);
  EXPECT_FALSE(rv.given("private"));
  // An absent integer given 0 and an absent text given "" are written.
  EXPECT_EQ(roundTrip(records::HookInput, R"({"position":0,"text":""})"), R"({"text":"","position":0})");
}

// Each dropped value equals its type's zero. That makes "given as zero" and "never given" look the
// same after encoding, unlike the fields in AbsentFields.
TEST(RecordJson, OmitEmpty) {
  // Empty texts, zeros, false and empty lists are left out; required fields stay.
  EXPECT_EQ(roundTrip(records::CreateTaskInput,
                      R"({"title":"T","request_key":"k","note":"","due_date":"","share_with":[],"private":true})"),
            R"({"title":"T","request_key":"k","private":true})");
  EXPECT_EQ(roundTrip(records::TaskSearchInput, R"({"limit":0,"brief":false,"statuses":[],"query":"q"})"),
            R"({"query":"q"})");
  // -0 decodes to the integer 0 and so counts as empty; a comparison of the number's text would
  // have kept it.
  EXPECT_EQ(roundTrip(records::TaskSearchInput, R"({"limit":-0,"statuses":["a"]})"), R"({"statuses":["a"]})");
}

TEST(RecordJson, NestedRecords) {
  // software given empty is written empty; a section given as {} is written as {}.
  EXPECT_EQ(roundTrip(records::BusinessInterviewInput, R"({"software":[],"week":{}})"),
            R"({"expected_revision":0,"week":{},"software":[]})");
  // The counterpart of the case above: with software and week never given, neither is written, so
  // given-but-empty and absent stay apart.
  EXPECT_EQ(roundTrip(records::BusinessInterviewInput, R"({"expected_revision":2})"), R"({"expected_revision":2})");
  // Elements are written by their own record: the required name at its zero, empty texts left out.
  EXPECT_EQ(roundTrip(records::BusinessInterviewInput,
                      R"({"software":[{"purpose":"books","monthly_cost":"","junk":1},null]})"),
            R"({"expected_revision":0,"software":[{"name":"","purpose":"books"},{"name":""}]})");
  // Each element is rewritten in its own table's order, so kind comes before id although id was
  // given first, and the required expected_revision is filled in as 0.
  EXPECT_EQ(roundTrip(records::AccessInput, R"({"items":[{"id":"p1","kind":"project"}],"share_with":[{"level":"read"}]})"),
            R"({"items":[{"kind":"project","id":"p1","expected_revision":0}],"share_with":[{"account_id":"","level":"read"}]})");
  // A required list never given is no list.
  EXPECT_EQ(roundTrip(records::LifeAreaFilingInput, "{}"), R"({"items":null})");
}

// A raw value is not normalised: 1.50 keeps its zero, 1e3 is not spelled out, z stays before a,
// and the inner null survives. A Number field would turn 1.50 into 1.5, as DecodeAsGivesKeptForm
// shows.
TEST(RecordJson, RawValueKeptAsWritten) {
  EXPECT_EQ(roundTrip(records::AccessPreviewInput,
                      R"({"arguments":{"z":1.50,"a":[{"y":null,"b":"x"}],"m":1e3},"tool":"set_access"})"),
            R"({"tool":"set_access","arguments":{"z":1.50,"a":[{"y":null,"b":"x"}],"m":1e3}})");
  EXPECT_EQ(roundTrip(records::AccessPreviewInput, R"({"arguments":null})"), R"({"tool":"","arguments":null})");
  EXPECT_EQ(roundTrip(records::AccessPreviewInput, R"({"arguments":"text"})"), R"({"tool":"","arguments":"text"})");
  // For this required raw field, never given and given as null produce the same text.
  EXPECT_EQ(roundTrip(records::AccessPreviewInput, "{}"), R"({"tool":"","arguments":null})");
}

TEST(RecordJson, KeysMatchIgnoringCase) {
  struct Case {
    std::string_view key;
    bool matches;
  };
  const Case cases[] = {
      {"task_id", true},        {"TASK_ID", true},      {"Task_Id", true},
      {"tas\u212A_id", true},   // Kelvin sign folds to k
      {"ta\u017Fk_id", true},   // long s folds to s
      {"task-id", false},       {"taskid", false},      {"task_id ", false},
      {"t\u0130tle", false},  // folds to I: a match for title, not for task_id
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key));
    RecordValue rv(records::TaskArchiveInput);
    // The key is pasted between quotes without escaping, so a case holding a quote or a backslash
    // would change the JSON itself. A key that matches nothing still decodes without a failure,
    // since unknown keys are ignored; given is what shows the difference.
    ASSERT_EQ(decodeRecord(rv, "{\"" + std::string(c.key) + "\":\"v\"}"), nullptr);
    EXPECT_EQ(rv.given("task_id"), c.matches);
  }
  EXPECT_TRUE(keyMatches("T\u0130TLE", "title"));
  EXPECT_TRUE(keyMatches("t\u0131tle", "title"));
  // An empty key is not taken as a prefix of, or a wildcard for, a field key.
  EXPECT_FALSE(keyMatches("", "title"));
  // Of several keys that reach one field, the last one written wins.
  RecordValue rv(records::TaskArchiveInput);
  // The exact spelling earns no priority over a later variant: "a" is stored first, then "TASK_ID"
  // reaches the same field and replaces it with "b".
  ASSERT_EQ(decodeRecord(rv, R"({"task_id":"a","TASK_ID":"b"})"), nullptr);
  EXPECT_EQ(*rv.get("task_id"), json::Value("b"));
}

// Three decodes into one record. The first fills it and skips the unknown key with its object
// value, the second sends null to each filled field, and the third is a bare null.
TEST(RecordJson, NullAndUnknownKeys) {
  RecordValue rv(records::TaskSearchInput);
  ASSERT_EQ(decodeRecord(rv, R"({"query":"q","limit":5,"statuses":["a"],"whatever":{"x":1}})"), nullptr);
  ASSERT_EQ(decodeRecord(rv, R"({"query":null,"limit":null,"statuses":null})"), nullptr);
  EXPECT_EQ(*rv.get("query"), json::Value("q"));      // a plain field stays as it was
  EXPECT_EQ(*rv.get("limit"), json::Value::integer(5));
  EXPECT_FALSE(rv.given("statuses"));                  // a list empties
  EXPECT_EQ(rv.encodeText(), R"({"query":"q","limit":5})");
  // null and anything but an object at the top.
  EXPECT_EQ(decodeRecord(rv, "null"), nullptr);
  // A null at the top leaves the contents of the earlier decodes in place.
  EXPECT_EQ(*rv.get("query"), json::Value("q"));
}

TEST(RecordJson, TypeFailures) {
  struct Case {
    const RecordDef* def;
    std::string_view input;
    std::string_view error;
    std::string_view encoded;  // what the record holds after the failure
  };
  // The number is spelled out in the message when it is a number that does not fit an integer
  // field (12.5, and 1e3 although it is whole), but not when the field wants text. A bad list
  // element keeps its place as a zero value, so ["a",2] is held as ["a",""]. A failure inside a
  // nested list names the inner record but the full key path, items.kind.
  const Case cases[] = {
      // A plain field's failure: decoding goes on.
      {&records::TaskArchiveInput, R"({"archived":"yes","task_id":"t"})",
       "json: cannot unmarshal string into Go struct field TaskArchiveInput.archived of type bool",
       R"({"task_id":"t","archived":false,"expected_revision":0})"},
      {&records::TaskArchiveInput, R"({"expected_revision":12.5,"archived":true})",
       "json: cannot unmarshal number 12.5 into Go struct field TaskArchiveInput.expected_revision of type int64",
       R"({"task_id":"","archived":true,"expected_revision":0})"},
      {&records::TaskArchiveInput, R"({"expected_revision":1e3})",
       "json: cannot unmarshal number 1e3 into Go struct field TaskArchiveInput.expected_revision of type int64",
       R"({"task_id":"","archived":false,"expected_revision":0})"},
      {&records::TaskSearchInput, R"({"statuses":["a",2],"query":"q"})",
       "json: cannot unmarshal number into Go struct field TaskSearchInput.statuses of type string",
       R"({"query":"q","statuses":["a",""]})"},
      {&records::LifeAreaFilingInput, R"({"items":[{"kind":3,"id":"x"}]})",
       "json: cannot unmarshal number into Go struct field LifeAreaItemRef.items.kind of type string",
       R"({"items":[{"kind":"","id":"x"}]})"},
      {&records::LifeAreaFilingInput, R"({"items":{}})",
       "json: cannot unmarshal object into Go struct field LifeAreaFilingInput.items of type []LifeAreaItemRef",
       R"({"items":null})"},
      {&records::BusinessInterviewInput, R"({"ai":[]})",
       "json: cannot unmarshal array into Go struct field BusinessInterviewInput.ai of type InterviewAIInput",
       R"({"expected_revision":0})"},
      // The first failure is the one given back.
      {&records::TaskArchiveInput, R"({"task_id":1,"archived":2})",
       "json: cannot unmarshal number into Go struct field TaskArchiveInput.task_id of type string",
       R"({"task_id":"","archived":false,"expected_revision":0})"},
      // A patch's failure ends the decoding: task_id after it is never read.
      {&records::TaskEditInput, R"({"title":5,"task_id":"t"})",
       "json: cannot unmarshal number into Go struct field TaskEditInput.title of type string",
       R"({"task_id":"","title":"","expected_revision":0})"},
      {&records::TaskEditInput, R"([1])", "json: cannot unmarshal array into Go value of type TaskEditInput",
       R"({"task_id":"","expected_revision":0})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    std::string error;
    // This call fills error, so it has to come before the check of error below.
    EXPECT_EQ(roundTrip(*c.def, c.input, &error), c.encoded);
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  roundTrip(records::TaskEditInput, R"({"task_id":)", &error);
  // Only the presence of a message is checked for cut-off text, which leaves the parser free to
  // change its wording.
  EXPECT_FALSE(error.empty());
}

TEST(RecordJson, SetAndOmit) {
  RecordValue rv(records::TaskEditInput);
  // set is stricter than decoding here: an unknown key is a failure, where a decoded object would
  // have it ignored.
  EXPECT_NE(rv.set("nope", json::Value("x")), nullptr);
  base::FaultPtr err = rv.set("expected_revision", json::Value("1"));
  // ASSERT rather than EXPECT, because the next statement reads through err.
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(err->message,
            "json: cannot unmarshal string into Go struct field TaskEditInput.expected_revision of type int64");
  // A default json::Value is JSON null, so on this patch it means clear. omit below is a different
  // step: it takes the patch back to never given.
  ASSERT_EQ(rv.set("note", json::Value()), nullptr);
  EXPECT_EQ(rv.state("note"), FieldState::Null);
  rv.omit("note");
  EXPECT_EQ(rv.state("note"), FieldState::Omitted);
  // Numbers are held as their value: -0 and 3.0 as a number field would be; integers afresh.
  ASSERT_EQ(rv.set("expected_revision", json::Value::numberText("-0")), nullptr);
  EXPECT_EQ(rv.encodeText(), R"({"task_id":"","expected_revision":0})");
}

TEST(RecordJson, EmbeddedFieldsFlattened) {
  RecordValue rv(records::ClaimWorkInput);
  std::vector<std::string_view> keys;
  for (const FieldDef* f : rv.fields()) keys.push_back(f->key);
  // The embedded record's work_session stands in the same flat list as the outer keys. The order
  // checked here is also the encoding order.
  EXPECT_EQ(keys, (std::vector<std::string_view>{"item_kind", "item_id", "date", "lease_minutes", "token",
                                                 "work_session"}));
  ASSERT_EQ(decodeRecord(rv, R"({"work_session":"s","item_id":"i"})"), nullptr);
  // The keys were given in reverse; item_kind is filled in as required, while date, lease_minutes
  // and token are left out.
  EXPECT_EQ(rv.encodeText(), R"({"item_kind":"","item_id":"i","work_session":"s"})");
  // The work-session record on its own.
  EXPECT_EQ(roundTrip(records::WorkSessionArg, R"({"Work_Session":"s"})"), R"({"work_session":"s"})");
  // With no required field in this table, nothing is left to write.
  EXPECT_EQ(roundTrip(records::WorkSessionArg, "{}"), "{}");
}

TEST(RecordJson, DecodeAsGivesKeptForm) {
  DecodedValue d = decodeAs(FieldType::Number, nullptr, json::Value::numberText("1.50"));
  EXPECT_EQ(d.error, nullptr);
  EXPECT_EQ(json::write(d.value), "1.5");
  d = decodeAs(FieldType::Record, &records::Window, json::parse(R"({"through":"b"})").value.value());
  EXPECT_EQ(json::write(d.value), R"({"from":"","through":"b"})");
}

TEST(RecordJson, TimeFields) {
  // The initialisers are positional: key, member, type, option. The first field is required and
  // the other two are omitempty, so the test can compare a time and a text under the same option.
  static constexpr FieldDef fields[] = {
      {"at", "At", FieldType::Time, JsonOption::None},
      {"since", "Since", FieldType::Time, JsonOption::OmitEmpty},
      {"note", "Note", FieldType::Text, JsonOption::OmitEmpty},
  };
  static constexpr RecordDef def{"Stamped", fields};
  // A point in time is never empty: its zero is written even under omitempty.
  EXPECT_EQ(roundTrip(def, "{}"), R"({"at":"0001-01-01T00:00:00Z","since":"0001-01-01T00:00:00Z"})");
  EXPECT_EQ(roundTrip(def, R"({"at":"2025-01-02T03:04:05Z"})"),
            R"({"at":"2025-01-02T03:04:05Z","since":"0001-01-01T00:00:00Z"})");
  // A time that is no text ends the decoding.
  std::string error;
  roundTrip(def, R"({"at":5,"note":"n"})", &error);
  EXPECT_EQ(error, "json: cannot unmarshal number into Go struct field Stamped.at of type time.Time");
  // note comes after the bad time and is missing from the output, which shows that decoding
  // stopped there. A wrong type in a plain boolean field, as in TypeFailures, lets the keys after
  // it through.
  EXPECT_EQ(roundTrip(def, R"({"at":5,"note":"n"})"), R"({"at":"0001-01-01T00:00:00Z","since":"0001-01-01T00:00:00Z"})");
}

TEST(SetMemberValue, AccountIDSent) {
  struct Case {
    std::string_view input;
    bool sent;
    std::string_view encoded;
  };
  // An empty or null account_id leaves no trace in the encoding, so accountIDSent is the one thing
  // that tells those inputs from an object without the key. removed is written even when false,
  // once it was given.
  const Case cases[] = {
      {R"({"workspace_id":"w","account_id":""})", true, R"({"workspace_id":"w"})"},
      {R"({"workspace_id":"w","account_id":null})", true, R"({"workspace_id":"w"})"},
      {R"({"workspace_id":"w","account_id":"a1","role":"admin"})", true,
       R"({"workspace_id":"w","account_id":"a1","role":"admin"})"},
      {R"({"workspace_id":"w","removed":true})", false, R"({"workspace_id":"w","removed":true})"},
      {R"({"workspace_id":"w","removed":false})", false, R"({"workspace_id":"w","removed":false})"},
      // A case variant reaches account_id, so it counts as sent.
      {R"({"workspace_id":"w","Account_ID":"a2"})", true, R"({"workspace_id":"w","account_id":"a2"})"},
      {"null", false, R"({"workspace_id":""})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    SetMemberValue v(records::SetMemberInput);
    // Seeded with the opposite of the expected value, so UnmarshalJSON must really store both true
    // and false; the default false would let the "not sent" cases pass untouched.
    v.accountIDSent = !c.sent;
    ASSERT_EQ(v.UnmarshalJSON(c.input), nullptr);
    EXPECT_EQ(v.accountIDSent, c.sent);
    EXPECT_EQ(json::write(v.encode()), c.encoded);
  }
}

// The first bad text carries a valid workspace_id before its failure. If decoding went straight
// into the live record, "x" would replace "w".
TEST(SetMemberValue, FailureKeepsEarlierContents) {
  SetMemberValue v(records::SetMemberInput);
  ASSERT_EQ(v.UnmarshalJSON(R"({"workspace_id":"w","account_id":"a1"})"), nullptr);
  for (std::string_view bad : {R"({"workspace_id":"x","removed":"yes"})", "[]", "{", R"({"role":1})"}) {
    SCOPED_TRACE(std::string(bad));
    EXPECT_NE(v.UnmarshalJSON(bad), nullptr);
    // None of the bad texts holds account_id, so a flag cleared before the failure would show up
    // here.
    EXPECT_TRUE(v.accountIDSent);
    EXPECT_EQ(json::write(v.encode()), R"({"workspace_id":"w","account_id":"a1"})");
  }
  // A later success replaces the whole record.
  ASSERT_EQ(v.UnmarshalJSON(R"({"role":"member"})"), nullptr);
  // The new object lacks account_id, so the flag falls back to false, and workspace_id returns to
  // the empty text instead of keeping "w".
  EXPECT_FALSE(v.accountIDSent);
  EXPECT_EQ(json::write(v.encode()), R"({"workspace_id":"","role":"member"})");
}

}  // namespace
}  // namespace velkin::core
