// Search over projects, documents, tasks, goals and routines, and the journal entries that mention a
// document. $1 is the acting account. Filled by buildSearchStatements.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/refusals/errors.h"

namespace velkin::store {

extern std::string searchColumns;
extern std::string searchWork;
extern std::string mentionTarget;
extern std::string listDocumentMentions;

// Term i sets bit i-1 of a 32-bit integer mask: bit 31 is the sign and a 33rd term would reuse bit 0.
inline constexpr size_t maxSearchTerms = 31;
// Characters (code points) of one search word.
inline constexpr size_t maxSearchWordCharacters = 64;

// The three text arrays searchColumns pairs by position: $2 the words, $4 the patterns, $5 the
// spaced forms.
struct searchTermArrays {
  std::vector<std::string> words;
  std::vector<std::string> patterns;
  std::vector<std::string> spaced;
};

struct searchTermsResult {
  searchTermArrays terms;
  ErrorRef error;  // invalid input; the terms are then empty
};

// The terms of a search from the person's words: each lower-cased as the statement's lower() does
// (simple per-character mapping), its pattern the word with every ASCII character other than a
// letter or digit escaped, bounded where the word begins or ends with a letter or digit. A word
// that is empty, holds a control character or an invalid byte, or passes maxSearchWordCharacters, and more than
// maxSearchTerms words, are refused.
searchTermsResult searchTerms(const std::vector<std::string>& words);

// Composes the values above and adds each to the registry. Idempotent.
void buildSearchStatements();

}  // namespace velkin::store
