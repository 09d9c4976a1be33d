/*
 * Splits the text of a URL into its parts, refusing malformed text with an empty optional, and
 * answers questions about hosts and paths. The parser cuts off fragment and query first, then
 * reads scheme, authority and path from what is left. Parts are stored as written, with percent
 * escapes checked but not decoded; the scheme alone is changed, to lower case. The functions keep
 * no state between calls.
 */
#include "base/http/url.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>

#include <cctype>

namespace velkin::base {

namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool validEscapes(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') continue;
    // "%41" passes, while "%4" fails on the length test before anything past its end is read.
    if (i + 2 >= s.size() || !isHex(s[i + 1]) || !isHex(s[i + 2])) return false;
    i += 2;
  }
  return true;
}

// Characters a registered name or address may hold; bytes above ASCII pass as they are.
bool hostChar(unsigned char c) {
  if (c >= 0x80) return true;
  if (isAlpha(static_cast<char>(c)) || isDigit(static_cast<char>(c))) return true;
  switch (c) {
    // A percent sign passes here because validHost checks the escapes afterwards.
    case '-': case '.': case '_': case '~': case '!': case '$': case '&': case '\'': case '(':
    case ')': case '*': case '+': case ',': case ';': case '=': case '%':
      return true;
    default:
      return false;
  }
}

bool validHost(std::string_view host, bool bracketed) {
  // A colon belongs to a host just inside brackets, as in [::1].
  for (unsigned char c : host)
    if (!hostChar(c) && !(bracketed && c == ':')) return false;
  return validEscapes(host);
}

bool validPort(std::string_view port) {
  for (char c : port)
    if (!isDigit(c)) return false;
  return true;
}

}  // namespace

// Stricter than parseUrl, which accepts spaces and bytes above ASCII in a path; both are refused
// here, as are '?' and '#'.
bool targetPath(std::string_view path) {
  for (unsigned char c : path) {
    if (isAlpha(static_cast<char>(c)) || isDigit(static_cast<char>(c))) continue;
    switch (c) {
      case '-': case '.': case '_': case '~': case '!': case '$': case '&': case '\'': case '(': case ')':
      case '*': case '+': case ',': case ';': case '=': case ':': case '@': case '/': case '%':
        continue;
      default:
        return false;
    }
  }
  return validEscapes(path);
}

std::string Url::hostPort() const {
  std::string out = bracketed ? "[" + host + "]" : host;
  if (!port.empty()) out += ":" + port;
  return out;
}

// Takes the host without brackets, as Url keeps it. Names are not looked up: besides localhost,
// only literal addresses can match.
bool loopbackHost(std::string_view host) {
  if (host.size() == 9 && strncasecmp(host.data(), "localhost", 9) == 0) return true;
  std::string text(host);
  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) return false;
  // An IPv4 address written in IPv6 form (::ffff:127.0.0.1) is that IPv4 address.
  return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
}

std::optional<Url> parseUrl(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return std::nullopt;

  Url url;
  // The fragment goes first, since a '?' after '#' belongs to it.
  size_t hash = text.find('#');
  if (hash != std::string_view::npos) {
    url.fragment = std::string(text.substr(hash + 1));
    text = text.substr(0, hash);
  }
  size_t question = text.find('?');
  if (question != std::string_view::npos) {
    url.query = std::string(text.substr(question + 1));
    text = text.substr(0, question);
  }

  size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || !isAlpha(text[0])) return std::nullopt;
  for (size_t i = 1; i < colon; ++i) {
    char c = text[i];
    if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  for (char c : text.substr(0, colon))
    url.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view rest = text.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return std::nullopt;
  rest.remove_prefix(2);

  size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  url.path = slash == std::string_view::npos ? "" : std::string(rest.substr(slash));
  if (!validEscapes(url.path)) return std::nullopt;

  // The last '@' divides, so earlier ones stay in the userinfo.
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    url.userinfo = std::string(authority.substr(0, at));
    authority = authority.substr(at + 1);
  }

  std::string_view host = authority;
  if (!authority.empty() && authority[0] == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return std::nullopt;
      url.port = std::string(after.substr(1));
    }
    url.bracketed = true;
  } else {
    // An IPv6 address without brackets is refused: "::1" splits into host ":" and port "1", and
    // that host fails validHost.
    size_t portColon = authority.rfind(':');
    if (portColon != std::string_view::npos) {
      host = authority.substr(0, portColon);
      url.port = std::string(authority.substr(portColon + 1));
    }
  }
  if (!validPort(url.port) || !validHost(host, url.bracketed)) return std::nullopt;
  url.host = std::string(host);
  return url;
}

}  // namespace velkin::base
