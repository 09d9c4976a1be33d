/*
 * Finds the authorization server behind an endpoint and the addresses used to sign in there.
 * discover reads the endpoint's resource metadata, checks the server it names against the app's
 * pin, and hands a partly filled record to issuerMetadata. That completes the record from the
 * server's own metadata, or from built-in paths when none is found. Failures of a service are kept
 * apart from answers that mean sign-in is not offered.
 */
#include "cli/signin/discovery.h"

#include <optional>

#include "base/json/json.h"
#include "base/oauth/decode.h"
#include "base/oauth/metadata.h"
#include "base/oauth/urls.h"
#include "base/http/url.h"
#include "cli/connection/credentials.h"
#include "cli/failures/error_fault.h"
#include "cli/connection/explain.h"
#include "cli/failures/rate_limit.h"

namespace velkin::cli {

namespace {

// Metadata documents are read up to this many bytes.
constexpr size_t metadataLimit = 1 << 20;

// The authorization server's metadata as read; other keys are ignored.
struct serverMetadata {
  // A field left empty means that the document did not name it; builtinPaths later fills in such
  // endpoints.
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
  serverMetadata md;
  if (parsed.value->isNull()) return md;
  if (!parsed.value->isObject()) return std::nullopt;
  bool ok = oauth::decodeFields(parsed.value->asObject(), {{"issuer", &md.issuer},
                                                           {"token_endpoint", &md.tokenEndpoint},
                                                           {"device_authorization_endpoint", &md.deviceEndpoint},
                                                           {"revocation_endpoint", &md.revocationEndpoint}});
  if (!ok) return std::nullopt;
  return md;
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

bool isRedirectFault(const base::FaultPtr& fault) {
  const Error* e = asError(fault);
  // Both code and message must match, so another error that shares the code is not taken for a
  // redirect.
  return e && e->code == errRedirect().code && e->message == errRedirect().message;
}

std::variant<discovered, Error> discover(const App& app, const base::Context& ctx, const http::Client& client,
                                         guard& g) {
  const Error noSignIn =
      usageError("this endpoint does not offer sign-in (the shared demo needs --no-auth); check --endpoint");
  auto metadataURL = oauth::protectedResourceMetadataURL(app.endpoint);
  if (!metadataURL) return noSignIn;
  auto prm = oauth::fetchProtectedResourceMetadata(ctx, client, *metadataURL, app.endpoint);
  if (!prm.ok()) {
    Error e = failure(prm.fault, g);
    // Service failures and a cancelled command keep their own error. Other failures, such as a
    // 404, are read as an endpoint without sign-in.
    if (e.exit == 7 || e.code == "unavailable" || e.code == "canceled") return e;
    return noSignIn;
  }
  if (prm.value.authorizationServers.empty()) return noSignIn;
  const std::string& first = prm.value.authorizationServers.front();
  if (oauth::withoutTrailingSlash(first) != oauth::withoutTrailingSlash(app.issuerPin))
    return newError(5, "unauthenticated", "the endpoint names an unexpected authorization server; check --endpoint");
  discovered d;
  d.resource = prm.value.resource;
  d.issuer = first;
  if (auto e = issuerMetadata(ctx, client, g, d)) return *e;
  return d;
}

// Tries the candidate addresses in order and takes the first that answers 200 with a readable
// document. The endpoints are written into d; an empty Result means that they are set.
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
      // A redirect rules out this address alone. The guard is told to forget it before the next
      // candidate is tried.
      if (isRedirectFault(r.fault)) {
        g.forget();
        continue;
      }
      return failure(r.fault, g);
    }
    http::Response& answer = r.response;
    auto read = http::readAll(*answer.body, metadataLimit);
    (void)answer.body->close();  // the answer is read; a failed read shows in read.fault
    std::optional<serverMetadata> md = read.fault ? std::nullopt : decodeMetadata(read.data);
    // An unreadable document is passed over only if the guard has no error of its own to report;
    // that error would end the search.
    if (!md)
      if (auto broke = g.broken()) return *broke;
    // Rate limiting stops the search at once, as it says nothing about whether metadata exists.
    if (answer.status == 429) return rateLimited(answer.headers.get("Retry-After").value_or(""), g.settings().now());
    if (answer.status == 200 && md) {
      found = std::move(md);
      break;
    }
    // Remembered rather than returned, so a later candidate can still supply the metadata.
    if (answer.status >= 500) serverFailed = true;
  }

  if (!found) {
    // After a 5xx the metadata may exist but be out of reach, so guessing paths would be wrong. If
    // the candidates gave, say, only 404s, the built-in paths are used.
    if (serverFailed) return newError(7, "dependency_error", "the sign-in service failed; try again");
    builtinPaths(d);
    return std::nullopt;
  }
  if (!oauth::sameIssuer(found->issuer, d.issuer))
    return newError(5, "unauthenticated", "the authorization server's metadata names another issuer");
  // All three endpoints are checked before one is copied, so a refused document leaves d's
  // addresses as they were.
  for (const std::string* endpoint : {&found->tokenEndpoint, &found->deviceEndpoint, &found->revocationEndpoint})
    if (!secureURL(*endpoint))
      return newError(5, "unauthenticated",
                      "the authorization server's metadata names an endpoint that is not HTTPS");
  d.tokenURL = found->tokenEndpoint;
  d.deviceURL = found->deviceEndpoint;
  d.revocationURL = found->revocationEndpoint;
  // Fills just the gaps: a document that names a token endpoint but no revocation endpoint keeps
  // the first and gets the built-in path for the second.
  builtinPaths(d);
  return std::nullopt;
}

}  // namespace velkin::cli
