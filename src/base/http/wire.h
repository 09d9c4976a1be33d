// HTTP/1.1 on the wire: the bytes of a request's head, and the head and the body framing of an
// answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/fault/fault.h"
#include "base/http/http.h"

namespace velkin::http::wire {

// A request whose method, field names or field values would change its framing; nothing when the
// request is sound.
base::FaultPtr checkRequest(const Request& request);

// Whether a request sends a body: one is given, or the method expects one.
bool sendsBody(const Request& request);

// The head of a request: the request line with the target, Host (unless the caller gives one),
// the caller's fields but Expect, Content-Length and Transfer-Encoding, the extra fields, and
// Content-Length when a body goes.
std::string requestHead(const Request& request, std::string_view target, std::string_view host,
                        const Headers& extra = {});

struct Head {
  int minor = 1;  // HTTP/1.minor
  int status = 0;
  Headers headers;
};

// The head of an answer: its text up to the blank line that ends it (not included). Folded lines
// continue the field before them; fields without a name are passed over.
std::optional<Head> parseHead(std::string_view text, std::string& error);

enum class Framing {
  none,     // no body: a HEAD request, 1xx, 204 or 304
  length,   // Content-Length bytes
  chunked,  // chunked transfer coding
  close,    // until the server closes the connection
};

struct BodyFraming {
  Framing kind = Framing::none;
  uint64_t length = 0;
  bool keepAlive = true;  // the connection may carry another request afterwards
};

// How the body of an answer to a request with the method is framed.
std::optional<BodyFraming> framing(const Head& head, std::string_view method, std::string& error);

// The size of a chunk from its size line (extensions after ";" are passed over).
std::optional<uint64_t> chunkSize(std::string_view line);

}  // namespace velkin::http::wire
