/*
 * Fetches JSON metadata over HTTP and turns it into checked structs. Each fetch passes through
 * getJSON and receive, then a parser built on parseObject and decodeFields, then checks on the
 * names and addresses found; a failed check puts a fault in the result and returns at once. The
 * parsers and checks do no I/O, so they can be called alone. The protected-resource fetch asks one
 * address, while the authorization-server fetch walks a list and keeps "no metadata" (empty value,
 * no fault) apart from failure. serverEndpoints supplies fixed paths for endpoints the metadata
 * leaves out.
 */
#include "base/oauth/metadata.h"

#include "base/oauth/decode.h"
#include "base/oauth/http.h"
#include "base/oauth/urls.h"

namespace velkin::oauth {

namespace {

// Status and Retry-After are kept as fields so a caller can act on them without parsing the text;
// a missing header gives an empty string. Status 503 appends " (HTTP 503)" to the message.
base::FaultPtr statusFault(std::string message, const Reply& reply) {
  auto f = std::make_shared<base::Fault>();
  f->message = std::move(message) + " (HTTP " + std::to_string(reply.status) + ")";
  f->httpStatus = reply.status;
  f->retryAfter = reply.headers.get("Retry-After").value_or("");
  return f;
}

base::FaultPtr refusal(std::string message) { return base::makeFault(base::FaultKind::Generic, std::move(message)); }

// A top-level array, string or number is rejected here as well as broken JSON, so the decoders
// start from an object.
std::optional<json::Object> parseObject(std::string_view body) {
  json::Parsed parsed = json::parse(body);
  if (!parsed || !parsed.value->isObject()) return std::nullopt;
  return std::move(parsed.value->asObject());
}

}  // namespace

std::optional<ProtectedResourceMetadata> parseProtectedResourceMetadata(std::string_view body) {
  auto object = parseObject(body);
  if (!object) return std::nullopt;
  ProtectedResourceMetadata m;
  // Members are written straight into m. When one has the wrong type, m is dropped whole, so a
  // half-filled struct never reaches the caller.
  if (!decodeFields(*object, {{"resource", &m.resource},
                              {"authorization_servers", &m.authorizationServers},
                              {"scopes_supported", &m.scopesSupported},
                              {"bearer_methods_supported", &m.bearerMethodsSupported}}))
    return std::nullopt;
  return m;
}

Result<ProtectedResourceMetadata> fetchProtectedResourceMetadata(const base::Context& ctx,
                                                                 const http::Client& client,
                                                                 const std::string& metadataURL,
                                                                 const std::string& expectedResource) {
  Result<ProtectedResourceMetadata> out;
  // Tested before anything is sent, so a refused address causes no request.
  if (!secureURL(metadataURL)) {
    out.fault = refusal("the resource metadata address \"" + metadataURL + "\" is not https");
    return out;
  }
  Reply reply = receive(getJSON(ctx, client, metadataURL), "fetching the resource metadata failed");
  if (reply.fault) {
    out.fault = reply.fault;
    return out;
  }
  // Exactly 200 is accepted, so a redirect or a 204 is a refusal too.
  if (reply.status != 200) {
    out.fault = statusFault("the resource metadata was refused", reply);
    return out;
  }
  auto m = parseProtectedResourceMetadata(reply.body);
  if (!m) {
    out.fault = refusal("the resource metadata is not a valid document");
    return out;
  }
  // Compared byte for byte, without the trailing-slash tolerance of the issuer check: ".../mcp/"
  // does not match ".../mcp".
  if (m->resource != expectedResource) {
    out.fault = refusal("the resource metadata names the resource \"" + m->resource + "\", not \"" +
                        expectedResource + "\"");
    return out;
  }
  // One insecure entry rejects the whole document instead of being dropped from the list. An empty
  // list passes.
  for (const auto& server : m->authorizationServers) {
    if (!secureURL(server)) {
      out.fault = refusal("the resource metadata names an authorization server that is not https: \"" +
                          server + "\"");
      return out;
    }
  }
  out.value = std::move(*m);
  return out;
}

std::optional<AuthorizationServerMetadata> parseAuthorizationServerMetadata(std::string_view body) {
  auto object = parseObject(body);
  if (!object) return std::nullopt;
  AuthorizationServerMetadata m;
  // Absent members keep their defaults, so an endpoint the server does not name stays an empty
  // string; the check and serverEndpoints both rely on that.
  if (!decodeFields(*object,
                    {{"issuer", &m.issuer},
                     {"authorization_endpoint", &m.authorizationEndpoint},
                     {"token_endpoint", &m.tokenEndpoint},
                     {"device_authorization_endpoint", &m.deviceAuthorizationEndpoint},
                     {"revocation_endpoint", &m.revocationEndpoint},
                     {"registration_endpoint", &m.registrationEndpoint},
                     {"scopes_supported", &m.scopesSupported},
                     {"response_types_supported", &m.responseTypesSupported},
                     {"grant_types_supported", &m.grantTypesSupported},
                     {"code_challenge_methods_supported", &m.codeChallengeMethodsSupported},
                     {"token_endpoint_auth_methods_supported", &m.tokenEndpointAuthMethodsSupported},
                     {"authorization_response_iss_parameter_supported",
                      &m.authorizationResponseIssParameterSupported}}))
    return std::nullopt;
  return m;
}

MetadataCheck checkAuthorizationServerMetadata(const AuthorizationServerMetadata& metadata,
                                               std::string_view issuer) {
  // The issuer is compared first, so a foreign document is reported as OtherIssuer even when its
  // endpoints are insecure as well.
  if (!sameIssuer(metadata.issuer, issuer)) return MetadataCheck::OtherIssuer;
  // An empty endpoint means "not named" and is skipped. An endpoint field added to the struct must
  // be added here too, or it goes unchecked.
  for (const std::string* endpoint :
       {&metadata.authorizationEndpoint, &metadata.tokenEndpoint, &metadata.deviceAuthorizationEndpoint,
        &metadata.revocationEndpoint, &metadata.registrationEndpoint})
    if (!endpoint->empty() && !secureURL(*endpoint)) return MetadataCheck::InsecureEndpoint;
  return MetadataCheck::Ok;
}

ServerEndpoints serverEndpoints(std::string_view issuer, const AuthorizationServerMetadata* metadata) {
  ServerEndpoints e;
  if (metadata) {
    e.token = metadata->tokenEndpoint;
    e.device = metadata->deviceAuthorizationEndpoint;
    e.revocation = metadata->revocationEndpoint;
  }
  std::string base = std::string(withoutTrailingSlash(issuer)) + "/";
  if (e.token.empty()) e.token = base + "oauth/token";
  if (e.device.empty()) e.device = base + "oauth/device/code";
  if (e.revocation.empty()) e.revocation = base + "oauth/revoke";
  return e;
}

Result<std::optional<AuthorizationServerMetadata>> fetchAuthorizationServerMetadata(
    const base::Context& ctx, const http::Client& client, const std::string& issuer,
    const MetadataSearch& search) {
  Result<std::optional<AuthorizationServerMetadata>> out;
  auto candidates = authorizationServerMetadataURLs(issuer);
  if (!candidates) {
    out.fault = refusal("the authorization server's address \"" + issuer + "\" is invalid");
    return out;
  }
  // Holds the first 5xx while later candidates are still tried. A valid document found afterwards
  // wins and this is dropped.
  base::FaultPtr serverFailure;
  for (const std::string& url : *candidates) {
    // The empty form serves just to test the address. Without this skip, the refusal from getJSON
    // would count as a failed request and could end the search.
    if (!formRequest(url, {})) continue;
    http::Result sent = getJSON(ctx, client, url);
    // passOver must see the request's own fault, so it runs before receive wraps that fault in
    // another message.
    if (!sent.ok() && search.passOver && search.passOver(sent.fault)) continue;
    Reply reply = receive(std::move(sent), "fetching the authorization server's metadata failed");
    if (reply.fault) {
      out.fault = reply.fault;
      return out;
    }
    // The candidates derive from one issuer, so going on would send more requests to a server that
    // has just asked for fewer.
    if (reply.status == 429) {
      out.fault = statusFault("the authorization server's metadata was refused", reply);
      return out;
    }
    if (reply.status >= 500 && !serverFailure) serverFailure = statusFault("the authorization server failed", reply);
    if (reply.status != 200) continue;
    auto m = parseAuthorizationServerMetadata(reply.body);
    if (!m) continue;
    // A document that decodes but fails the check is final: later candidates are not tried in its
    // place.
    switch (checkAuthorizationServerMetadata(*m, issuer)) {
      case MetadataCheck::OtherIssuer:
        out.fault = refusal("the authorization server's metadata names another issuer: \"" + m->issuer + "\"");
        return out;
      case MetadataCheck::InsecureEndpoint:
        out.fault = refusal("the authorization server's metadata names an endpoint that is not https");
        return out;
      case MetadataCheck::Ok:
        break;
    }
    out.value = std::move(*m);
    return out;
  }
  // With no 5xx seen, the result is ok with an empty value, and the caller can fall back on
  // serverEndpoints with null metadata.
  if (serverFailure) out.fault = serverFailure;
  return out;
}

}  // namespace velkin::oauth
