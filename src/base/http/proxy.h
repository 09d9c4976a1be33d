// The proxy a request goes through, from the environment as curl reads it: https_proxy or
// HTTPS_PROXY for https, http_proxy or HTTP_PROXY for http (HTTP_PROXY not when a CGI request
// sets REQUEST_METHOD), then all_proxy or ALL_PROXY, unless no_proxy or NO_PROXY names the host.
// A loopback target (localhost, 127.0.0.0/8, ::1) is never proxied.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/http/url.h"

namespace velkin::http {

using Environment = std::function<std::optional<std::string>(const char* name)>;

// The process environment.
std::optional<std::string> processEnvironment(const char* name);

struct Proxy {
  std::string host;  // without brackets
  std::string port;  // digits; 1080 when the address names none
  std::string authorization;  // "Basic ..." for a user name and password in the address, else empty
  std::string variable;       // the environment variable that named it
  std::string hostPort() const;
};

// The proxy for the target, nothing for a direct connection. An address that is not a plain http
// proxy gives a fault's message in error.
std::optional<Proxy> proxyFor(const base::Url& target, const Environment& env, std::string& error);

// Whether a no_proxy list names the host (with the port of the target): "*", a name or a domain
// (".example.com" and "example.com" both cover sub.example.com), an address, or a network in CIDR
// form; an entry with a port covers only that port.
bool bypassed(std::string_view noProxy, std::string_view host, std::string_view port);

}  // namespace velkin::http
