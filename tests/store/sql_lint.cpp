/*
 * Scans SQL text character by character for signs that its pieces were joined badly, without
 * parsing it or asking a server. parameterNumbers and lintSQL follow the same quote rule: text
 * between single or double quotes is passed over. lintSQL hands each word outside quotes to the
 * keyword checks, keeps a stack with one entry per open bracket, and judges the quotes, brackets
 * and parameter numbers once the end is reached.
 */
#include "sql_lint.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

namespace velkin::store::testing {

namespace {

// Matching is case-sensitive, so only upper-case keywords are found. The array's size has to grow
// with the list.
constexpr std::array<std::string_view, 32> keywords = {
    "AND",   "OR",    "NOT",  "FROM",  "WHERE",  "SELECT", "ORDER", "BY",       "THEN",     "ELSE",   "END",
    "WHEN",  "IS",    "NULL", "IN",    "EXISTS", "JOIN",   "ON",    "CASE",     "AS",       "GROUP",  "LIMIT",
    "UNION", "WITH",  "ARRAY", "DISTINCT", "COALESCE", "LEFT", "LATERAL", "RETURNING", "VALUES", "SET"};

bool isKeyword(std::string_view w) { return std::find(keywords.begin(), keywords.end(), w) != keywords.end(); }

// The $ counts as part of a name so that $1AND reaches the checks as one word.
bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// Two keywords written as one word (NULLORDER).
bool twoKeywords(std::string_view w) {
  if (isKeyword(w)) return false;
  for (size_t i = 1; i < w.size(); ++i)
    if (isKeyword(w.substr(0, i)) && isKeyword(w.substr(i))) return true;
  return false;
}

// A keyword right after a lower-case letter, a digit or a parameter (falseFROM, $1AND).
bool gluedKeyword(std::string_view w) {
  for (size_t i = 1; i < w.size(); ++i) {
    unsigned char before = static_cast<unsigned char>(w[i - 1]);
    if (!(std::islower(before) || std::isdigit(before)) || !std::isupper(static_cast<unsigned char>(w[i]))) continue;
    size_t end = i;
    while (end < w.size() && std::isupper(static_cast<unsigned char>(w[end]))) ++end;
    // Tries the longest piece of the upper-case run first, then shorter ones, so the run need only
    // begin with a keyword. For falseFROM, i is 5 and end is 9, and the first piece tried is FROM.
    for (size_t k = end; k > i; --k)
      if (isKeyword(w.substr(i, k - i))) return true;
  }
  return false;
}

}  // namespace

std::set<int> parameterNumbers(std::string_view sql) {
  std::set<int> numbers;
  char quote = 0;
  for (size_t i = 0; i < sql.size(); ++i) {
    char c = sql[i];
    if (quote) {
      // A doubled quote inside a literal closes it and opens it again at once, so it needs no case
      // of its own.
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '$' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
      // Reads all the digits, so $12 is 12 and not 1.
      int n = 0;
      while (i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))) n = n * 10 + (sql[++i] - '0');
      numbers.insert(n);
    }
  }
  return numbers;
}

std::vector<std::string> lintSQL(std::string_view sql) {
  std::vector<std::string> problems;
  std::set<int> params = parameterNumbers(sql);
  std::vector<int> argCounts;  // per open bracket: commas at its level, or -1 when it is no call
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i < sql.size(); ++i) {
    char c = sql[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      continue;
    }
    if (nameChar(c) && (i == 0 || !nameChar(sql[i - 1]))) {
      size_t end = i;
      while (end < sql.size() && nameChar(sql[end])) ++end;
      std::string_view word = sql.substr(i, end - i);
      if (twoKeywords(word) || gluedKeyword(word)) problems.push_back("a keyword glued to a word: " + std::string(word));
      // Stops on the word's last character, because the loop's own ++i moves past it.
      i = end - 1;
      continue;
    }
    if (c == '(') {
      size_t j = i;
      while (j > 0 && sql[j - 1] == ' ') --j;
      // A name before the bracket, with or without blanks between, makes it a call. An IN list
      // therefore has its commas counted too.
      bool call = j > 0 && nameChar(sql[j - 1]);
      argCounts.push_back(call ? 0 : -1);
      ++depth;
      size_t k = i + 1;
      while (k < sql.size() && sql[k] == ' ') ++k;
      if (k < sql.size() && sql[k] == ')' && j >= 2 && (sql.substr(j - 2, 2) == "IN"))
        problems.push_back("an empty IN () list");
    } else if (c == ')') {
      if (depth == 0) {
        problems.push_back("a closing bracket with none open");
        // Skips the pop: the stack is empty here.
        continue;
      }
      // Commas are counted, so 99 are 100 arguments and pass, while 100 are 101 and are reported.
      if (argCounts.back() >= 100) problems.push_back("a call with more than 100 arguments");
      argCounts.pop_back();
      --depth;
    } else if (c == ',' && !argCounts.empty() && argCounts.back() >= 0) {
      // Only the innermost open bracket counts the comma: in f(a, (b, c)) f has one.
      ++argCounts.back();
    }
  }
  if (quote) problems.push_back("an unclosed quote");
  if (depth != 0) problems.push_back("unbalanced brackets");
  // The numbers are distinct and sorted, so first 1 and last equal to the count leave no gap. $1
  // and $3 fail, since 3 is not 2.
  if (!params.empty() && (*params.begin() != 1 || *params.rbegin() != static_cast<int>(params.size())))
    problems.push_back("parameters are not exactly $1..$N");
  return problems;
}

}  // namespace velkin::store::testing
