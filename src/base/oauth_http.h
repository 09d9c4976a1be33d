// The requests of the OAuth layer: JSON documents fetched with GET, forms posted, answers read
// within a bound.
#pragma once

#include <string>

#include "base/http.h"
#include "base/oauth_form.h"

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

struct Answer {
  std::string body;
  base::FaultPtr fault;  // set when reading failed
};
// Reads the body up to limit bytes and closes it.
Answer readAnswer(http::Response& response, size_t limit = answerLimit);

// The media type of the Content-Type header in lower case, without parameters.
std::string mediaType(const http::Headers& headers);

}  // namespace velkin::oauth
