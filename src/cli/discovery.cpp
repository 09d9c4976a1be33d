/*
 * Finds the token, device and revocation endpoints of an authorization server from its issuer
 * address. issuerMetadata asks the candidate metadata URLs in order and stops at the first 200
 * answer that decodes. It checks that document's issuer and endpoints before it writes to the
 * caller's record, and builtinPaths then fills what is still empty. When no document is found, the
 * built-in paths serve alone, unless a candidate answered with a 5xx status. The guard is shared
 * by the requests and tells a broken read from a merely unusable body.
 */
#include "cli/discovery.h"

#include <optional>

#include "base/json.h"
#include "base/oauth_urls.h"
#include "base/url.h"
#include "cli/credentials.h"
#include "cli/error_fault.h"
#include "cli/explain.h"
#include "cli/profile.h"
#include "cli/rate_limit.h"

namespace velkin::cli {

namespace {

// Metadata documents are read up to this many bytes.
constexpr size_t metadataLimit = 1 << 20;

// The authorization server's metadata as read; other keys are ignored.
struct serverMetadata {
  std::string issuer;
  std::string tokenEndpoint;
  std::string deviceEndpoint;
  std::string revocationEndpoint;
};

// One JSON value into the record: keys match without regard to case, the last one wins, null leaves
// a field as it is; a named member that is not text, or a value that is no object, fails.
std::optional<serverMetadata> decodeMetadata(std::string_view body) {
  auto parsed = json::parse(body);
  if (!parsed) return std::nullopt;
  const json::Value& v = *parsed.value;
  serverMetadata md;
  if (v.isNull()) return md;
  if (!v.isObject()) return std::nullopt;
  const std::pair<std::string_view, std::string*> fields[] = {
      {"issuer", &md.issuer},
      {"token_endpoint", &md.tokenEndpoint},
      {"device_authorization_endpoint", &md.deviceEndpoint},
      {"revocation_endpoint", &md.revocationEndpoint},
  };
  for (const auto& [key, target] : fields) {
    const json::Value* member = findFold(v.asObject(), key);
    if (!member || member->isNull()) continue;
    if (!member->isString()) return std::nullopt;
    *target = member->asString();
  }
  return md;
}

// The message is compared too because the code is not unique: the token tests expect "unreachable"
// both for a redirect and for a refused connection.
bool isRedirect(const base::FaultPtr& fault) {
  const Error* e = asError(fault);
  return e && e->code == errRedirect().code && e->message == errRedirect().message;
}

// "oauth/token" and the others under the issuer, for the endpoints still empty.
void builtinPaths(discovered& d) {
  std::string base(oauth::withoutTrailingSlash(d.issuer));
  base += '/';
  if (d.tokenURL.empty()) d.tokenURL = base + "oauth/token";
  if (d.deviceURL.empty()) d.deviceURL = base + "oauth/device/code";
  if (d.revocationURL.empty()) d.revocationURL = base + "oauth/revoke";
}

}  // namespace

// An empty result means success. A refusal leaves d untouched, since its fields are assigned after
// the last check.
Result issuerMetadata(const base::Context& ctx, const http::Client& client, guard& g, discovered& d) {
  auto candidates = base::parseUrl(d.issuer) ? oauth::authorizationServerMetadataURLs(d.issuer) : std::nullopt;
  if (!candidates)
    return newError(5, "unauthenticated", "the authorization server's address is invalid; check --endpoint");

  std::optional<serverMetadata> found;
  bool serverFailed = false;
  for (const std::string& url : *candidates) {
    if (!base::parseUrl(url)) continue;
    http::Request request;
    request.url = url;
    request.headers.set("Accept", "application/json");
    request.context = ctx;
    http::Result r = client.send(std::move(request));
    if (!r.ok()) {
      // A redirect is not followed and counts as a candidate without metadata. The guard has to
      // drop it, so that the broken() check for a later candidate does not report it.
      if (isRedirect(r.fault)) {
        g.forget();
        continue;
      }
      return failure(r.fault, g);
    }
    http::Response& answer = r.response;
    auto read = http::readAll(*answer.body, metadataLimit);
    answer.body->close();
    std::optional<serverMetadata> md = read.fault ? std::nullopt : decodeMetadata(read.data);
    // A failed read and an undecodable body both leave md empty. The guard is asked first, because
    // a broken transfer must end the search, while an unusable body just moves on to the status
    // checks.
    if (!md)
      if (auto broke = g.broken()) return *broke;
    if (answer.status == 429) return rateLimited(answer.headers.get("Retry-After").value_or(""));
    if (answer.status == 200 && md) {
      found = std::move(md);
      break;
    }
    // A 404 followed by a 503 ends in exit 7, while 404 from all candidates leads to the built-in
    // paths. A later 200 that decodes still wins over an earlier 503.
    if (answer.status >= 500) serverFailed = true;
  }

  if (!found) {
    if (serverFailed) return newError(7, "dependency_error", "the sign-in service failed; try again");
    builtinPaths(d);
    return std::nullopt;
  }
  if (!oauth::sameIssuer(found->issuer, d.issuer))
    return newError(5, "unauthenticated", "the authorization server's metadata names another issuer");
  for (const std::string* endpoint : {&found->tokenEndpoint, &found->deviceEndpoint, &found->revocationEndpoint})
    if (!secureURL(*endpoint))
      return newError(5, "unauthenticated",
                      "the authorization server's metadata names an endpoint that is not HTTPS");
  d.tokenURL = found->tokenEndpoint;
  d.deviceURL = found->deviceEndpoint;
  d.revocationURL = found->revocationEndpoint;
  // Fills the endpoints that the document left out; those it named are kept.
  builtinPaths(d);
  return std::nullopt;
}

}  // namespace velkin::cli
