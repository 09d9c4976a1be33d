// The verb tables behind the catalogue: every noun of the table from the start, the verbs of a noun
// declared when the noun is first asked for, or all of them at once with the checks that span the
// whole table (the order of the nouns, none left out). A command reads one noun, so it makes only
// that noun's verbs.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/catalogue/verb_spec.h"

namespace velkin::cli {

// The nouns in help order.
inline constexpr size_t nounCount = 28;

class verbTables {
 public:
  verbTables();
  verbTables(const verbTables&) = delete;
  verbTables& operator=(const verbTables&) = delete;

  // The row of the named noun, or nullopt.
  static std::optional<size_t> rowOf(std::string_view name);

  // The noun at a row with its verbs, declared on first use. Safe from several threads.
  const nounSpec& noun(size_t row);
  const std::vector<const verbSpec*>& topLevel();
  // Declares whatever is not declared yet, checking the whole table; every noun is then complete.
  void buildAll();
  // Every noun, each with the verbs declared so far (all of them after buildAll).
  const std::vector<nounSpec>& nouns() const { return nouns_; }
  // How many verb records were made.
  size_t verbsMade() const;

 private:
  friend class tableBuilder;
  enum class scope { topLevel, oneNoun, all };
  void declare(scope what, size_t row);

  mutable std::mutex declaring_;
  // The verbs of the top level and of each noun, each reserved for its count, so the pointers to
  // them stay put.
  std::vector<verbSpec> topVerbs_;
  std::array<std::vector<verbSpec>, nounCount> nounVerbs_;
  std::vector<const verbSpec*> top_;
  std::vector<nounSpec> nouns_;
  std::array<std::atomic<bool>, nounCount> nounReady_{};
  std::atomic<bool> topReady_{false};
  std::atomic<bool> allReady_{false};
};

}  // namespace velkin::cli
