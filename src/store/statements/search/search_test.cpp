// Search terms from a person's words (the limit of 31, escaped patterns, lower-casing as the store
// does) and the masks searchWork gives on rows.
#include "store/statements/search/search.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/text/text.h"
#include "postgres_testing.h"

namespace velkin::store {
namespace {

using testing::TestDatabase;

const std::string owner = "a7000000-0000-0000-0000-000000000001";

// An empty result means the words were accepted.
std::string errorText(const searchTermsResult& r) { return r.error ? r.error->text() : ""; }

TEST(SearchTerms, AtMostThirtyOneWords) {
  // The same word 31 times is accepted: duplicates are not merged, and each takes a bit of its
  // own.
  std::vector<std::string> words(31, "w");
  EXPECT_EQ(errorText(searchTerms(words)), "");
  EXPECT_EQ(searchTerms(words).terms.words.size(), 31u);
  words.push_back("w");
  searchTermsResult refused = searchTerms(words);
  EXPECT_EQ(errorText(refused), "invalid input: a search takes at most 31 words; 32 were given");
  EXPECT_TRUE(refused.terms.words.empty());
}

TEST(SearchTerms, WordsThatAreRefused) {
  struct Case {
    std::string word, error;
  };
  // The cases sit on both sides of the limit: 65 characters are refused and 64 pass, even when one
  // of them takes two bytes. The byte 0xff cannot occur in valid UTF-8.
  const std::vector<Case> cases = {
      {"", "invalid input: a search word is empty"},
      {"a\tb", "invalid input: a search word holds a control character or an invalid byte: \"a\\tb\""},
      {"a\xff", "invalid input: a search word holds a control character or an invalid byte: \"a\\xff\""},
      {std::string(65, 'x'), "invalid input: a search word is longer than 64 characters"},
      {std::string(64, 'x'), ""},
      {"\xc3\xa9" + std::string(63, 'x'), ""},  // 64 characters in 65 bytes
  };
  for (const Case& c : cases) EXPECT_EQ(errorText(searchTerms({c.word})), c.error) << c.word;
}

TEST(SearchTerms, PatternsHoldTheWordLiterally) {
  struct Case {
    std::string word, pattern;
  };
  const std::string before = "(^|[^[:alnum:]_])", after = "($|[^[:alnum:]_])";
  // A boundary appears only beside a letter, a digit or a non-ASCII character. "f(x)" therefore
  // has one in front and none behind, "(x" the reverse, and a word of punctuation alone has
  // neither.
  const std::vector<Case> cases = {
      {"Gamma", before + "gamma" + after},
      {"f(x)", before + "f\\(x\\)"},
      {"a\\b", before + "a\\\\b" + after},
      {"(x", "\\(x" + after},
      {".*+?[]{}|^$", "\\.\\*\\+\\?\\[\\]\\{\\}\\|\\^\\$"},
      {"ÉCOLE", before + "école" + after},
  };
  for (const Case& c : cases) {
    searchTermsResult r = searchTerms({c.word});
    ASSERT_EQ(r.terms.patterns.size(), 1u) << c.word;
    EXPECT_EQ(r.terms.patterns[0], c.pattern) << c.word;
    EXPECT_EQ(r.terms.words[0], text::toLower(c.word));
    EXPECT_EQ(r.terms.spaced[0], r.terms.words[0]);
  }
}

// Writes a PostgreSQL array literal. Every item is quoted, so commas and braces inside it stay
// data, and quotes and backslashes are escaped once more for the array syntax: the word a\b is
// sent as {"a\\b"}.
std::string textArray(const std::vector<std::string>& items) {
  std::string out = "{";
  for (const std::string& s : items) {
    // A size above 1 means an item already follows the opening brace.
    if (out.size() > 1) out += ",";
    out += '"';
    for (char c : s) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out + "}";
}

// Every test gets its own TestDatabase member, loaded from the fixture before the test body runs.
class SearchRows : public ::testing::Test {
 protected:
  void SetUp() override { db.runFile("document_fixture.sql"); }
  // Task id to its title and body masks.
  std::map<std::string, std::pair<std::string, std::string>> taskMasks(const searchTermArrays& t) {
    std::map<std::string, std::pair<std::string, std::string>> out;
    // The values are bound in the order $1 to $5, so the limit stands between the words and the
    // patterns. In a result row, column 0 is the kind, 1 the id, 5 the title mask and 6 the body
    // mask.
    for (const auto& row :
         db.rows(searchWork, {owner, textArray(t.words), "50", textArray(t.patterns), textArray(t.spaced)}))
      if (row[0] == "task") out[row[1]] = {row[5], row[6]};
    return out;
  }
  searchTermArrays terms(const std::vector<std::string>& words) {
    searchTermsResult r = searchTerms(words);
    // ADD_FAILURE is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    if (r.error) ADD_FAILURE() << r.error->text();
    return r.terms;
  }
  TestDatabase db;
};

const std::string gammaRay = "f7000000-0000-0000-0000-000000000001", gammas = "f7000000-0000-0000-0000-000000000002",
                  fOfX = "f7000000-0000-0000-0000-000000000003", fx = "f7000000-0000-0000-0000-000000000004",
                  ecole = "f7000000-0000-0000-0000-000000000005";

TEST_F(SearchRows, TheThirdTermSetsTheValueFour) {
  auto masks = taskMasks(terms({"alpha", "beta", "gamma"}));
  // If the task were missing from the rows, the map would give a pair of empty strings and the
  // comparison would fail.
  EXPECT_EQ(masks[gammaRay], (std::pair<std::string, std::string>{"4", "0"}));  // a NULL note: body 0
  // "gammas" holds the word but neither " gamma " nor a bounded gamma; the note "alpha, beta" both.
  EXPECT_EQ(masks[gammas], (std::pair<std::string, std::string>{"0", "3"}));
  // Why 31: bit 31 is the sign and a 33rd term would be the first's bit again.
  EXPECT_EQ(db.value("SELECT (1<<31)::text||','||(1<<32)::text"), "-2147483648,1");
}

TEST_F(SearchRows, BracketsAndBackslashesAreSearchedLiterally) {
  auto masks = taskMasks(terms({"f(x)", "a\\b"}));
  // The first term is found in the title (1) and the second in the note (2), so the masks do not
  // mix the two texts.
  EXPECT_EQ(masks[fOfX], (std::pair<std::string, std::string>{"1", "2"}));
  EXPECT_EQ(masks[fx], (std::pair<std::string, std::string>{"0", "0"}));
  // A lone bracket is a broken expression to the store: raw, it fails the whole search.
  searchTermArrays raw = {{"f("}, {"f("}, {"f("}};
  // A failed statement aborts the whole PostgreSQL transaction. Rolling back to the savepoint lets
  // the queries after it run.
  db.run("SAVEPOINT raw");
  EXPECT_THROW(taskMasks(raw), std::runtime_error);
  db.run("ROLLBACK TO SAVEPOINT raw");
  auto escaped = taskMasks(terms({"f("}));
  EXPECT_EQ(escaped[fOfX].first, "1");
}

TEST_F(SearchRows, WordsAreLowerCasedAsTheStoreLowerCases) {
  // If the two lower-casings differed for a letter, a word holding it could never equal the
  // lowered column. The words cover accented Latin, Greek and Cyrillic letters, and an ß that is
  // already lower case.
  for (const std::string word : {"ÉCOLE", "ÄRGER", "ΣΟΦΊΑ", "ПРИВЕТ", "ŁÓDŹ", "Straße"})
    EXPECT_EQ(text::toLower(word), db.value("SELECT lower($1)", {word})) << word;
  // Both words stand in the title, so their bits add up to 1 + 2 = 3.
  auto masks = taskMasks(terms({"École", "ÄRGER"}));
  EXPECT_EQ(masks[ecole], (std::pair<std::string, std::string>{"3", "0"}));
}

}  // namespace
}  // namespace velkin::store
