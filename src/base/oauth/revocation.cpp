/*
 * Posts a token to a revocation endpoint and returns the status and Retry-After. revokeToken gets
 * its request from revocationRequest, which checks the address and encodes the form.
 */
#include "base/oauth/revocation.h"

#include "base/oauth/http.h"
#include "base/oauth/urls.h"

namespace velkin::oauth {

Form revocationForm(const Revocation& revocation) {
  Form form;
  form.add("client_id", revocation.clientId);
  form.add("token", revocation.token);
  if (!revocation.tokenTypeHint.empty()) form.add("token_type_hint", revocation.tokenTypeHint);
  return form;
}

std::optional<http::Request> revocationRequest(const Revocation& revocation) {
  // formRequest accepts plain http to other hosts, so this stricter test must come first.
  if (!secureURL(revocation.revocationURL)) return std::nullopt;
  return formRequest(revocation.revocationURL, revocationForm(revocation));
}

Result<RevocationAnswer> revokeToken(const base::Context& ctx, const http::Client& client,
                                     const Revocation& revocation) {
  Result<RevocationAnswer> out;
  auto request = revocationRequest(revocation);
  if (!request) {
    out.fault = base::makeFault(base::FaultKind::Generic,
                                "the revocation endpoint \"" + revocation.revocationURL + "\" is not https");
    return out;
  }
  // The request is built without a context, so the caller's is set before the request is moved
  // into send.
  request->context = ctx;
  Reply reply = receive(client.send(std::move(*request)), "the revocation request failed");
  if (reply.fault) {
    out.fault = reply.fault;
    return out;
  }
  // A 400 or 503 is still a result without a fault.
  out.value.status = reply.status;
  out.value.retryAfter = reply.headers.get("Retry-After").value_or("");
  return out;
}

}  // namespace velkin::oauth
