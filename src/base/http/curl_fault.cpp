#include <curl/curl.h>

#include "base/http/curl_transport.h"

namespace velkin::http {

namespace {

using base::FaultKind;

struct CodeKind {
  CURLcode code;
  FaultKind kind;
};

constexpr CodeKind codeKinds[] = {
    {CURLE_COULDNT_RESOLVE_HOST, FaultKind::NameResolution},
    {CURLE_COULDNT_RESOLVE_PROXY, FaultKind::NameResolution},
    {CURLE_COULDNT_CONNECT, FaultKind::Network},
    {CURLE_INTERFACE_FAILED, FaultKind::Network},
    {CURLE_SEND_ERROR, FaultKind::Network},
    {CURLE_RECV_ERROR, FaultKind::Network},
    {CURLE_GOT_NOTHING, FaultKind::Network},
    {CURLE_PARTIAL_FILE, FaultKind::Network},
    {CURLE_HTTP2, FaultKind::Network},
    {CURLE_HTTP2_STREAM, FaultKind::Network},
    {CURLE_PROXY, FaultKind::Network},
    {CURLE_OPERATION_TIMEDOUT, FaultKind::Timeout},
    {CURLE_SSL_CONNECT_ERROR, FaultKind::Tls},
    {CURLE_PEER_FAILED_VERIFICATION, FaultKind::Tls},
    {CURLE_SSL_CERTPROBLEM, FaultKind::Tls},
    {CURLE_SSL_CIPHER, FaultKind::Tls},
    {CURLE_SSL_CACERT_BADFILE, FaultKind::Tls},
    {CURLE_SSL_SHUTDOWN_FAILED, FaultKind::Tls},
    {CURLE_SSL_CRL_BADFILE, FaultKind::Tls},
    {CURLE_SSL_ISSUER_ERROR, FaultKind::Tls},
    {CURLE_SSL_PINNEDPUBKEYNOTMATCH, FaultKind::Tls},
    {CURLE_SSL_INVALIDCERTSTATUS, FaultKind::Tls},
    {CURLE_SSL_CLIENTCERT, FaultKind::Tls},
};

}  // namespace

FaultKind curlFaultKind(int code, std::string_view text) {
  // libcurl reports a lookup that ran out of time as a plain time-out.
  if (code == CURLE_OPERATION_TIMEDOUT && text.substr(0, 9) == "Resolving") return FaultKind::NameResolution;
  for (const auto& ck : codeKinds)
    if (ck.code == code) return ck.kind;
  return FaultKind::Generic;
}

}  // namespace velkin::http
