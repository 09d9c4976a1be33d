#include <curl/curl.h>

#include <mutex>

#include "base/http/curl_transport.h"

namespace velkin::http {

base::FaultPtr initHttp() {
  static std::once_flag once;
  static base::FaultPtr failure;
  std::call_once(once, [] {
    CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (rc != CURLE_OK)
      failure = base::makeFault(base::FaultKind::Generic,
                                std::string("libcurl initialisation failed: ") + curl_easy_strerror(rc));
  });
  return failure;
}

}  // namespace velkin::http
