// Absolute URLs split into their parts: scheme://userinfo@host:port/path?query#fragment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velkin::base {

struct Url {
  std::string scheme;                   // lower case
  std::optional<std::string> userinfo;  // set when an "@" stands in the authority, even if empty
  std::string host;                     // without the brackets of an IPv6 literal
  std::string port;                     // digits, empty when none
  std::string path;                     // as written, from the first "/" after the authority
  std::optional<std::string> query;     // after "?", set when a "?" is present
  std::optional<std::string> fragment;  // after "#", set when a "#" is present
  bool bracketed = false;               // the host was written in brackets

  // host, or host in brackets when it was bracketed, then ":" and the port when there is one.
  std::string hostPort() const;
};

// Parses text with a scheme and an authority ("//..."). Refuses control characters, a malformed
// scheme, bad percent escapes, characters not allowed in a host, and a port that is not digits.
std::optional<Url> parseUrl(std::string_view text);

// Whether every byte of a path may stand in a request target as written: letters, digits,
// "-._~!$&'()*+,;=:@/" and percent escapes; no blank, quote, bracket, control or non-ASCII byte.
bool targetPath(std::string_view path);

// "localhost" in any case, an IPv4 address in 127.0.0.0/8, "::1", or an IPv4-mapped form of one.
bool loopbackHost(std::string_view host);

}  // namespace velkin::base
