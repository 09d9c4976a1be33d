// The requests of the OAuth layer: JSON documents fetched with GET, forms posted, answers read
// within a bound.
#pragma once

#include <string>

#include "base/http/http.h"
#include "base/oauth/form.h"

namespace velkin::oauth {

// Metadata documents and token answers are read up to this many bytes.
inline constexpr size_t answerLimit = 1 << 20;

// A GET asking for JSON. An address that is not http or https is refused without a request.
http::Result getJSON(const base::Context& ctx, const http::Client& client, const std::string& url);
// A POST of the form as application/x-www-form-urlencoded, asking for JSON.
http::Result postForm(const base::Context& ctx, const http::Client& client, const std::string& url,
                      const Form& form);
// A request that getJSON or postForm would send; nothing for an address they refuse.
std::optional<http::Request> formRequest(const std::string& url, const Form& form);

// An answer with its body read.
struct [[nodiscard]] Reply {
  int status = 0;
  http::Headers headers;
  std::string body;
  base::FaultPtr fault;  // the request or the reading of the body failed
};
// Reads the body of a sent request up to limit bytes and closes it. A failed request becomes a fault
// with the given message wrapping the request's fault.
Reply receive(http::Result sent, const std::string& failure, size_t limit = answerLimit);

// The media type of the Content-Type header in lower case, without parameters.
std::string mediaType(const http::Headers& headers);

}  // namespace velkin::oauth
