/*
 * Checks the decoders against literal JSON answers, then the receipt's output and the limits of
 * the two shapes. The decoding cases fix which oddities are tolerated, such as null, unknown
 * members and huge integers, and which make the whole answer unknown.
 */
#include "cli/documents/document_records.h"

#include <gtest/gtest.h>

#include <limits>

namespace velkin::cli {
namespace {

// The parse result is dereferenced unchecked, so each text must be valid JSON, even in the cases
// meant to fail.
json::Value parsed(const std::string& text) { return *json::parse(text).value; }

TEST(DocumentRecordsTest, WriteAnswersAreReadLikeRecords) {
  struct Case {
    std::string answer;
    bool ok;
    std::string id;
    int64_t revision, characters;
    bool replayed;
  };
  const int64_t most = std::numeric_limits<int64_t>::max(), least = std::numeric_limits<int64_t>::min();
  // Keys match in any case, and a null leaves the field at 0 or false. Twenty nines exceed the
  // int64_t range, about 9.2 times 10 to the 18th, and end at its maximum or minimum. A fraction
  // is refused, and so is 1e3, although its value is whole.
  const std::vector<Case> cases = {
      {R"({"document":{"id":"a1","revision":3,"characters":9},"replayed":true,"title_matches":false})", true, "a1", 3,
       9, true},
      {R"({"Document":{"ID":"a1","Revision":3},"REPLAYED":true})", true, "a1", 3, 0, true},
      {R"({"document":{"id":"a1","revision":null,"characters":4},"replayed":null})", true, "a1", 0, 4, false},
      {R"({"document":{"id":"a1","revision":99999999999999999999,"characters":-99999999999999999999}})", true, "a1",
       most, least, false},
      {R"({"document":{"id":"a1","revision":1.5}})", false, "", 0, 0, false},
      {R"({"document":{"id":"a1","revision":1e3}})", false, "", 0, 0, false},
      {R"({"document":{"id":"a1"},"replayed":"yes"})", false, "", 0, 0, false},
      {R"({"document":{"id":""}})", false, "", 0, 0, false},
      {R"({"document":null})", false, "", 0, 0, false},
      {R"({"document":"a1"})", false, "", 0, 0, false},
      {R"({"replayed":true})", false, "", 0, 0, false},
      {R"(null)", false, "", 0, 0, false},
      {R"([1])", false, "", 0, 0, false},
  };
  for (const Case& c : cases) {
    documentWrite out;
    documentFacts facts;
    Result e = decodeResult(parsed(c.answer), out, facts);
    EXPECT_EQ(!e, c.ok) << c.answer;
    // After a failure only the Error is checked, because the record may be partly filled.
    if (e) {
      EXPECT_EQ(e->exit, 9);
      EXPECT_EQ(e->code, "unknown");
      continue;
    }
    EXPECT_EQ(facts.ID, c.id) << c.answer;
    EXPECT_EQ(facts.Revision, c.revision) << c.answer;
    EXPECT_EQ(facts.Characters, c.characters) << c.answer;
    EXPECT_EQ(out.Replayed, c.replayed) << c.answer;
  }
}

TEST(DocumentRecordsTest, PagesKeepTheFactsOfEarlierPagesWhereALaterOneIsSilent) {
  // One facts object serves all pages, while each page gets a documentPart of its own.
  documentFacts facts;
  documentPart first;
  ASSERT_FALSE(decodeResult(
      parsed(R"({"document":{"id":"a","revision":4,"characters":2},"part":{"more":true,"next_offset":1},"text":"x"})"),
      first, facts));
  EXPECT_TRUE(first.Part.More);
  EXPECT_EQ(first.Part.NextOffset, 1);
  EXPECT_EQ(first.Text, "x");
  documentPart second;
  // This page has no id and no revision, and passes only because facts still holds a and 4 from
  // the first. Read into new facts it would fail for want of an id.
  ASSERT_FALSE(decodeResult(parsed(R"({"document":{"characters":2},"text":"y"})"), second, facts));
  EXPECT_EQ(facts.ID, "a");
  EXPECT_EQ(facts.Revision, 4);
  EXPECT_FALSE(second.Part.More);
  documentPart bad;
  // The document is fine here, but the number 1 is not taken for a boolean, and that fails the
  // whole answer.
  EXPECT_TRUE(decodeResult(parsed(R"({"document":{"id":"a"},"part":{"more":1}})"), bad, facts));
}

TEST(DocumentRecordsTest, LimitsAndReceipt) {
  documentLimits limits;
  ASSERT_FALSE(
      decodeResult(parsed(R"({"limits":{"document_content":200000,"document_call":8000,"other":1}})"), limits));
  EXPECT_EQ(limits.Limits.Content, 200000);
  EXPECT_EQ(limits.Limits.Call, 8000);
  documentLimits none;
  // An answer without limits decodes without failure and leaves zeros, whereas limits of the wrong
  // type fail.
  ASSERT_FALSE(decodeResult(parsed("{}"), none));
  EXPECT_EQ(none.Limits.Content, 0);
  EXPECT_TRUE(decodeResult(parsed(R"({"limits":[]})"), none));

  fileReceipt r{"d-1", 7, 12, 2};
  EXPECT_EQ(json::write(r.toJSON()), R"({"document_id":"d-1","revision":7,"characters":12,"parts":2})");
}

TEST(DocumentRecordsTest, Shapes) {
  EXPECT_TRUE(documentIDShape("0123abcdef-ABCDEF"));
  EXPECT_TRUE(documentIDShape(std::string(64, 'a')));
  // One character over the limit; the line above shows that 64 itself is still accepted.
  EXPECT_FALSE(documentIDShape(std::string(65, 'a')));
  EXPECT_FALSE(documentIDShape(""));
  EXPECT_FALSE(documentIDShape("abcg"));
  EXPECT_FALSE(documentIDShape("abc\n"));
  EXPECT_TRUE(requestKeyShape("Az09._:-"));
  EXPECT_TRUE(requestKeyShape(std::string(128, 'k')));
  EXPECT_FALSE(requestKeyShape(std::string(129, 'k')));
  EXPECT_FALSE(requestKeyShape(""));
  EXPECT_FALSE(requestKeyShape("a b"));
  EXPECT_FALSE(requestKeyShape("a/b"));
}

}  // namespace
}  // namespace velkin::cli
