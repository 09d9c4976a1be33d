/*
 * Produces random base64url strings and the S256 challenge that belongs to a verifier. newPkce and
 * newState both draw through randomToken, and newPkce then hashes the verifier. A failing random
 * source or digest yields an empty result, never a partial pair.
 */
#include "base/oauth/pkce.h"

#include <openssl/evp.h>

#include <vector>

#include "base/process/random.h"

namespace velkin::oauth {

std::string base64Url(std::string_view bytes) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  // The exact length, rounded up: 1 byte gives 6/3 = 2 characters, 32 bytes give 130/3 = 43.
  out.reserve((bytes.size() * 4 + 2) / 3);
  size_t i = 0;
  // Going through unsigned char stops bytes from 0x80 up from sign-extending into their
  // neighbours' bits.
  auto byte = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    unsigned v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    out += alphabet[v >> 18 & 63];
    out += alphabet[v >> 12 & 63];
    out += alphabet[v >> 6 & 63];
    out += alphabet[v & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest == 1) {
    unsigned v = byte(i) << 16;
    out += alphabet[v >> 18 & 63];
    out += alphabet[v >> 12 & 63];
  } else if (rest == 2) {
    unsigned v = byte(i) << 16 | byte(i + 1) << 8;
    out += alphabet[v >> 18 & 63];
    out += alphabet[v >> 12 & 63];
    out += alphabet[v >> 6 & 63];
  }
  return out;
}

std::optional<std::string> randomToken(size_t n) {
  std::vector<unsigned char> raw(n);
  if (!base::randomBytes(raw.data(), n)) return std::nullopt;
  return base64Url(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}

std::string s256Challenge(std::string_view verifier) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // An empty string marks a failed digest; newPkce tests for it.
  if (EVP_Digest(verifier.data(), verifier.size(), digest, &size, EVP_sha256(), nullptr) != 1) return {};
  return base64Url(std::string_view(reinterpret_cast<const char*>(digest), size));
}

std::optional<Pkce> newPkce() {
  auto verifier = randomToken(32);
  if (!verifier) return std::nullopt;
  Pkce p;
  // The hash covers the 43-character text, not the 32 raw bytes.
  p.challenge = s256Challenge(*verifier);
  if (p.challenge.empty()) return std::nullopt;
  p.verifier = std::move(*verifier);
  return p;
}

std::optional<std::string> newState() { return randomToken(32); }

}  // namespace velkin::oauth
