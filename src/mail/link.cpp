/*
 * Decides whether an address may become a link, first by its bytes and then by its parsed parts.
 */
#include "mail/link.h"

#include "base/http/url.h"

namespace velkin::mail {

bool secureAddress(std::string_view address) {
  for (unsigned char c : address) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  const auto url = base::parseUrl(address);
  return url && url->scheme == "https" && !url->host.empty() && !url->userinfo &&
         address.substr(0, 8) == "https://";
}

}  // namespace velkin::mail
