/*
 * Decides which addresses may be used, compares issuers, and builds the well-known metadata
 * addresses. The builders share one path: parse the address, work out a new path, and let withPath
 * put it between the untouched other parts. An address that does not parse yields an empty
 * optional.
 */
#include "base/oauth/urls.h"

#include "base/http/url.h"

namespace velkin::oauth {

namespace {

// The address with its path replaced; the other parts as they were written.
std::string withPath(const base::Url& u, std::string_view path) {
  std::string out = u.scheme + "://";
  if (u.userinfo) out += *u.userinfo + "@";
  out += u.hostPort();
  out += path;
  // A query is carried over, so a resource ending in /a/b?x=1 keeps ?x=1 after the new path.
  if (u.query) out += "?" + *u.query;
  if (u.fragment) out += "#" + *u.fragment;
  return out;
}

}  // namespace

bool secureURL(std::string_view address) {
  auto u = base::parseUrl(address);
  if (!u || u->host.empty()) return false;
  // The lower-case literals rely on parseUrl returning the scheme in lower case.
  return u->scheme == "https" || (u->scheme == "http" && base::loopbackHost(u->host));
}

std::string_view withoutTrailingSlash(std::string_view s) {
  if (!s.empty() && s.back() == '/') s.remove_suffix(1);
  return s;
}

bool sameIssuer(std::string_view a, std::string_view b) { return withoutTrailingSlash(a) == withoutTrailingSlash(b); }

std::optional<std::string> protectedResourceMetadataURL(std::string_view resource) {
  auto u = base::parseUrl(resource);
  if (!u) return std::nullopt;
  // Only a lone slash is dropped; /mcp/ keeps its trailing slash and gives another address than
  // /mcp.
  std::string path = u->path == "/" ? "" : u->path;
  return withPath(*u, "/.well-known/oauth-protected-resource" + path);
}

std::optional<std::string> rootProtectedResourceMetadataURL(std::string_view resource) {
  auto u = base::parseUrl(resource);
  if (!u) return std::nullopt;
  return withPath(*u, "/.well-known/oauth-protected-resource");
}

std::optional<std::vector<std::string>> authorizationServerMetadataURLs(std::string_view issuer) {
  auto u = base::parseUrl(issuer);
  if (!u) return std::nullopt;
  // The view points into u->path, so u must outlive it. Trimming turns //tenant/a/ into tenant/a.
  std::string_view p = u->path;
  while (!p.empty() && p.front() == '/') p.remove_prefix(1);
  while (!p.empty() && p.back() == '/') p.remove_suffix(1);
  std::vector<std::string> out;
  if (p.empty()) {
    out.push_back(withPath(*u, "/.well-known/oauth-authorization-server"));
    out.push_back(withPath(*u, "/.well-known/openid-configuration"));
  } else {
    std::string tail(p);
    out.push_back(withPath(*u, "/.well-known/oauth-authorization-server/" + tail));
    out.push_back(withPath(*u, "/.well-known/openid-configuration/" + tail));
    out.push_back(withPath(*u, "/" + tail + "/.well-known/openid-configuration"));
  }
  return out;
}

}  // namespace velkin::oauth
