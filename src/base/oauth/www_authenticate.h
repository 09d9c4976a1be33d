// WWW-Authenticate challenges: an auth scheme with either a token68 or a list of auth-params.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velkin::oauth {

struct Challenge {
  std::string scheme;   // as written
  std::string token68;  // set instead of params when the challenge carries one
  std::vector<std::pair<std::string, std::string>> params;  // names in lower case, values unquoted

  // The scheme compared without regard to ASCII case.
  bool isScheme(std::string_view name) const;
  // The value of the parameter, its name compared without regard to ASCII case.
  std::optional<std::string> param(std::string_view name) const;
};

// Every challenge of one header value, in order. Nothing when the value is malformed: a bad token,
// an unterminated quoted string, a control character, or a parameter named twice in one challenge.
// Empty list elements are passed over.
std::optional<std::vector<Challenge>> parseWWWAuthenticate(std::string_view value);
// The challenges of several header values together; nothing when any value is malformed.
std::optional<std::vector<Challenge>> parseWWWAuthenticate(const std::vector<std::string>& values);

// The first Bearer challenge, if any.
const Challenge* bearerChallenge(const std::vector<Challenge>& challenges);

}  // namespace velkin::oauth
