// Proof Key for Code Exchange (method S256) and the random "state" of an authorization request.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velkin::oauth {

// Base64 with the URL-safe alphabet ("-" and "_") and no padding.
std::string base64Url(std::string_view bytes);

// n bytes from the system's cryptographic random source, base64url-encoded; nothing when the source
// fails.
std::optional<std::string> randomToken(size_t n);

struct Pkce {
  std::string verifier;   // 43 characters: 32 random bytes, base64url
  std::string challenge;  // base64url of the verifier's SHA-256
  static constexpr std::string_view method = "S256";
};

// A fresh verifier and its challenge; nothing when the random source fails.
std::optional<Pkce> newPkce();
std::string s256Challenge(std::string_view verifier);

// A fresh state value (32 random bytes, base64url); nothing when the random source fails.
std::optional<std::string> newState();

}  // namespace velkin::oauth
