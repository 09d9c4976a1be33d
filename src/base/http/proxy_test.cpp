/*
 * Checks the choice of a proxy and the matching of no_proxy lists with tables of cases, without a
 * network. The variables come from a map in place of the process environment, so the results do
 * not depend on the machine that runs the tests. The three outcomes of proxyFor (a proxy, a direct
 * connection, a fault's message) are folded into one string, so a table row needs only a target,
 * its variables and the expected text.
 */
#include "base/http/proxy.h"

#include <gtest/gtest.h>

#include <map>

namespace velkin::http {
namespace {

// The map is captured by value, so the function stays usable after the caller's map is gone. A
// variable set to an empty string is returned as such and not as a missing one.
Environment envOf(std::map<std::string, std::string> vars) {
  return [vars](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

// The target must be one that parseUrl accepts, as its result is dereferenced at once. A message
// in error wins over whatever proxy came back.
std::string proxyText(const std::string& target, std::map<std::string, std::string> vars) {
  std::string error;
  auto p = proxyFor(*base::parseUrl(target), envOf(std::move(vars)), error);
  if (!error.empty()) return "error: " + error;
  return p ? p->hostPort() + (p->authorization.empty() ? "" : " " + p->authorization) : "direct";
}

TEST(ProxyTest, ChoosesByScheme) {
  struct Case {
    std::string target;
    std::map<std::string, std::string> vars;
    std::string want;
  };
  // With https_proxy and HTTPS_PROXY both set the lower-case one wins, giving lower:1. An empty
  // HTTPS_PROXY counts as unset, so all_proxy supplies a:1. Escapes in the user name and password
  // are undone before the Basic encoding: us%40r is the user us@r.
  const Case cases[] = {
      {"https://svc.test/mcp", {}, "direct"},
      {"https://svc.test/mcp", {{"HTTPS_PROXY", "http://p:3128"}}, "p:3128"},
      {"https://svc.test/mcp", {{"https_proxy", "lower:1"}, {"HTTPS_PROXY", "upper:2"}}, "lower:1"},
      {"https://svc.test/mcp", {{"HTTP_PROXY", "http://p:3128"}}, "direct"},
      {"http://svc.test/mcp", {{"HTTP_PROXY", "http://p:3128"}}, "p:3128"},
      {"http://svc.test/mcp", {{"HTTP_PROXY", "http://p:3128"}, {"REQUEST_METHOD", "GET"}}, "direct"},
      {"http://svc.test/mcp", {{"http_proxy", "p"}}, "p:1080"},
      {"https://svc.test/mcp", {{"ALL_PROXY", "http://all:9"}}, "all:9"},
      {"https://svc.test/mcp", {{"HTTPS_PROXY", ""}, {"all_proxy", "a:1"}}, "a:1"},
      {"https://svc.test/mcp", {{"HTTPS_PROXY", "http://us%40r:p%3Aw@p:8"}}, "p:8 Basic dXNAcjpwOnc="},
      {"https://svc.test/mcp", {{"HTTPS_PROXY", "http://[::1]:8"}}, "[::1]:8"},
      {"https://svc.test/mcp", {{"HTTPS_PROXY", "socks5://p:1080"}}, "error: proxies of scheme socks5 are not supported"},
      {"https://svc.test/mcp", {{"HTTPS_PROXY", "http://"}}, "error: the proxy address is not valid"},
      {"https://svc.test/mcp", {{"HTTPS_PROXY", "p:1"}, {"NO_PROXY", "svc.test"}}, "direct"},
      {"https://svc.test/mcp", {{"HTTPS_PROXY", "p:1"}, {"no_proxy", "other.test"}}, "p:1"},
  };
  for (const auto& c : cases) EXPECT_EQ(proxyText(c.target, c.vars), c.want) << c.target;
}

// Traffic to this machine goes straight to it, whatever variable names a proxy, in either spelling.
TEST(ProxyTest, ALoopbackTargetIsNeverProxied) {
  const char* variables[] = {"HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"};
  const char* targets[] = {"http://localhost:8080/mcp", "http://LocalHost/mcp", "https://localhost/mcp",
                           "http://127.0.0.1:9/mcp", "http://127.4.5.6/mcp", "https://127.0.0.1/mcp",
                           "http://[::1]:9/mcp", "https://[::1]/mcp", "http://[::ffff:127.0.0.1]/mcp"};
  for (const char* variable : variables) {
    for (const char* target : targets)
      EXPECT_EQ(proxyText(target, {{variable, "http://proxy.test:3128"}}), "direct") << variable << " " << target;
    // The same variable still serves another host of its scheme.
    const std::string other = std::string(variable).find("TTPS") != std::string::npos ||
                                      std::string(variable).find("ttps") != std::string::npos
                                  ? "https://svc.test/mcp"
                                  : "http://svc.test/mcp";
    EXPECT_EQ(proxyText(other, {{variable, "http://proxy.test:3128"}}), "proxy.test:3128") << variable;
  }
  EXPECT_EQ(proxyText("http://127.0.0.1.svc.test/mcp", {{"http_proxy", "p:1"}}), "p:1") << "a name, not an address";
  EXPECT_EQ(proxyText("http://localhost.svc.test/mcp", {{"http_proxy", "p:1"}}), "p:1");
}

TEST(ProxyTest, NoProxyEntries) {
  struct Case {
    std::string list, host, port;
    bool bypassed;
  };
  const Case cases[] = {
      {"*", "anything.test", "443", true},
      {"example.com", "example.com", "443", true},
      {"example.com", "api.example.com", "443", true},
      {".example.com", "api.example.com", "443", true},
      {".example.com", "example.com", "443", true},
      {"example.com", "badexample.com", "443", false},
      {"Example.COM", "API.example.com", "443", true},
      {" a.test , b.test ", "b.test", "80", true},
      {"b.test:8443", "b.test", "443", false},
      {"b.test:443", "b.test", "443", true},
      {"10.0.0.0/8", "10.1.2.3", "443", true},
      {"10.0.0.0/8", "11.1.2.3", "443", false},
      {"10.0.0.0/8", "ten.test", "443", false},
      {"127.0.0.1", "127.0.0.1", "80", true},
      {"[::1]:8080", "::1", "8080", true},
      {"::1", "0:0::1", "80", true},
      {"", "a.test", "80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(bypassed(c.list, c.host, c.port), c.bypassed) << c.list << " / " << c.host;
}

}  // namespace
}  // namespace velkin::http
