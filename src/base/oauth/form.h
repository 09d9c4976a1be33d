// Query and form encoding (application/x-www-form-urlencoded): escaping, an ordered list of
// key-value pairs, and lenient parsing of a query.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velkin::oauth {

// Letters, digits and "-_.~" stay; a space becomes "+"; every other byte becomes %XX (upper case).
std::string queryEscape(std::string_view s);
// The reverse: "+" is a space, %XX a byte. Nothing when an escape is malformed.
std::optional<std::string> queryUnescape(std::string_view s);

// Scopes joined by one blank, and split at blanks (runs of blanks and tabs; empty pieces dropped).
std::string joinScopes(const std::vector<std::string>& scopes);
std::vector<std::string> splitScopes(std::string_view scope);

// Key-value pairs in the order they were added; a key may repeat.
class Form {
 public:
  using Pair = std::pair<std::string, std::string>;

  void add(std::string key, std::string value);
  // Replaces every pair of the key by one (at the place of the first, else at the end).
  void set(std::string key, std::string value);
  bool has(std::string_view key) const;
  // The first value of the key; empty when there is none.
  std::string get(std::string_view key) const;
  const std::vector<Pair>& pairs() const { return pairs_; }
  bool empty() const { return pairs_.empty(); }

  // "k=v&k2=v2" in the order added.
  std::string encode() const;
  // The same with the pairs sorted by key (pairs of one key keep their order).
  std::string encodeSorted() const;

  // Splits a query at "&"; a pair without "=" has an empty value. Pairs holding ";" or a malformed
  // escape are passed over, as are empty pieces.
  static Form parse(std::string_view query);

 private:
  std::vector<Pair> pairs_;
};

}  // namespace velkin::oauth
