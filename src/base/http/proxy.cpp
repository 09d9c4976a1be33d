/*
 * Picks the proxy for a target URL from environment variables read through a function that the
 * caller supplies. proxyFor takes the first variable that fits the scheme, drops it if bypassed
 * finds the host in the no-proxy list, and parses what is left into a Proxy with its Basic
 * credentials. Host names compare in ASCII lower case and IP addresses as bytes, so different
 * spellings of one address match.
 */
#include "base/http/proxy.h"

#include <arpa/inet.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace velkin::http {

namespace {

// A variable set to the empty string counts as unset, so the search goes on to the next name.
// found is written only on a hit.
std::optional<std::string> first(const Environment& env, std::initializer_list<const char*> names,
                                 const char** found = nullptr) {
  for (const char* name : names) {
    if (auto v = env(name); v && !v->empty()) {
      if (found) *found = name;
      return v;
    }
  }
  return std::nullopt;
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The bytes of an IPv4 or IPv6 address written as text; empty when it is none.
std::vector<unsigned char> addressBytes(const std::string& text) {
  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
    const auto* b = reinterpret_cast<const unsigned char*>(&v4);
    return {b, b + 4};
  }
  in6_addr v6{};
  if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) return {v6.s6_addr, v6.s6_addr + 16};
  return {};
}

// Addresses of 4 and 16 bytes never match each other, and a prefix longer than the address is
// refused, which keeps the index in range. With bits = 9, the last step is i = 8: byte 1 under
// mask 0x80.
bool samePrefix(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, unsigned bits) {
  if (a.size() != b.size() || bits > a.size() * 8) return false;
  for (unsigned i = 0; i < bits; ++i) {
    const unsigned mask = 0x80u >> (i % 8);
    if ((a[i / 8] & mask) != (b[i / 8] & mask)) return false;
  }
  return true;
}

std::string percentDecoded(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out += static_cast<char>(std::strtol(std::string(s.substr(i + 1, 2)).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string base64(std::string_view data) {
  // Each group of up to 3 bytes gives 4 characters, and the extra byte is for the NUL that
  // EVP_EncodeBlock appends. Five bytes reserve 4 * 2 + 1 = 9; the call returns 8, and the resize
  // drops the NUL.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(data.data()),
                          static_cast<int>(data.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace

std::optional<std::string> processEnvironment(const char* name) {
  const char* v = std::getenv(name);
  // Unset and empty stay apart here: proxyFor takes even an empty REQUEST_METHOD as a sign of CGI.
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

std::string Proxy::hostPort() const {
  // An IPv6 host needs brackets to keep its colons apart from the port's: ::1 and 8080 give
  // [::1]:8080.
  const bool v6 = host.find(':') != std::string::npos;
  return (v6 ? "[" + host + "]" : host) + ":" + port;
}

bool bypassed(std::string_view noProxy, std::string_view host, std::string_view port) {
  const std::string name = lower(host);
  const std::vector<unsigned char> address = addressBytes(name);
  while (!noProxy.empty()) {
    size_t comma = noProxy.find(',');
    std::string entry = lower(trim(noProxy.substr(0, comma)));
    noProxy = comma == std::string_view::npos ? std::string_view() : noProxy.substr(comma + 1);
    if (entry == "*") return true;
    std::string entryPort;
    // For [::1]:8080, close is 4, the port is 8080 and the entry becomes ::1.
    if (!entry.empty() && entry.front() == '[') {
      size_t close = entry.find(']');
      if (close == std::string::npos) continue;
      if (close + 1 < entry.size() && entry[close + 1] == ':') entryPort = entry.substr(close + 2);
      entry = entry.substr(1, close - 1);
    } else if (std::count(entry.begin(), entry.end(), ':') == 1) {
      // Exactly one colon means host and port; a bare IPv6 address has at least two and stays
      // whole.
      entryPort = entry.substr(entry.find(':') + 1);
      entry.resize(entry.find(':'));
    }
    if (!entryPort.empty() && entryPort != port) continue;
    while (!entry.empty() && entry.front() == '.') entry.erase(0, 1);
    if (entry.empty()) continue;
    if (size_t slash = entry.find('/'); slash != std::string::npos) {
      const std::vector<unsigned char> network = addressBytes(entry.substr(0, slash));
      const unsigned bits = static_cast<unsigned>(std::strtoul(entry.c_str() + slash + 1, nullptr, 10));
      if (!address.empty() && samePrefix(address, network, bits)) return true;
      continue;
    }
    // An IP host is compared only as an address, never by suffix, so the entry 0.0.1 does not
    // cover 10.0.0.1.
    if (!address.empty()) {
      if (addressBytes(entry) == address) return true;
      continue;
    }
    // The dot before the suffix is required: example.com covers a.example.com but not
    // badexample.com.
    if (name == entry || (name.size() > entry.size() && name.ends_with(entry) && name[name.size() - entry.size() - 1] == '.'))
      return true;
  }
  return false;
}

// No result means a direct connection if error is untouched, and an unusable proxy address if it
// was filled. error is not cleared here, so it must come in empty for the two to be told apart.
std::optional<Proxy> proxyFor(const base::Url& target, const Environment& env, std::string& error) {
  // Traffic to this machine never leaves it, whatever the variables say: plain http is allowed only
  // for such an address, and a proxy would see its tokens.
  if (base::loopbackHost(target.host)) return std::nullopt;
  std::optional<std::string> address;
  const char* variable = "";
  if (target.scheme == "https") {
    address = first(env, {"https_proxy", "HTTPS_PROXY"}, &variable);
  } else {
    address = first(env, {"http_proxy"}, &variable);
    // A CGI program's HTTP_PROXY may come from a request's Proxy field.
    if (!address && !env("REQUEST_METHOD")) address = first(env, {"HTTP_PROXY"}, &variable);
  }
  if (!address) address = first(env, {"all_proxy", "ALL_PROXY"}, &variable);
  if (!address) return std::nullopt;
  // The scheme's default port is filled in so that an entry such as example.com:443 also covers an
  // https URL that names no port.
  const std::string port = !target.port.empty() ? target.port : target.scheme == "https" ? "443" : "80";
  if (auto noProxy = first(env, {"no_proxy", "NO_PROXY"}); noProxy && bypassed(*noProxy, target.host, port))
    return std::nullopt;

  std::string text = address->find("://") == std::string::npos ? "http://" + *address : *address;
  auto url = base::parseUrl(text);
  if (!url || url->host.empty()) {
    error = "the proxy address is not valid";
    return std::nullopt;
  }
  if (url->scheme != "http") {
    error = "proxies of scheme " + url->scheme + " are not supported";
    return std::nullopt;
  }
  Proxy proxy{url->host, url->port.empty() ? "1080" : url->port, "", variable};
  // Credentials are escaped in the URL but encoded from their raw bytes: u:p%40s becomes u:p@s
  // before base64.
  if (url->userinfo && !url->userinfo->empty()) proxy.authorization = "Basic " + base64(percentDecoded(*url->userinfo));
  return proxy;
}

}  // namespace velkin::http
