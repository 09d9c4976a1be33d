/*
 * Writes the head of an HTTP/1.1 request, reads the head of an answer, and works out from status,
 * method and fields where the answer's body ends. The result of parseHead goes to framing together
 * with the request's method; when that gives the chunked kind, chunkSize reads the size lines.
 * requestHead copies method, names and values as they are, so checkRequest has to pass first. No
 * state is kept between calls.
 */
#include "base/http/wire.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace velkin::http::wire {

namespace {

base::FaultPtr generic(std::string message) { return base::makeFault(base::FaultKind::Generic, std::move(message)); }

bool isTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also matches the terminating NUL of its list, so '\0' has to be ruled out first.
  return c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool isToken(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), isTokenChar); }

// The length of 3 keeps the NUL in the set; a view made from the bare literal would end before it.
bool isFieldValue(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Whether a comma-separated field value lists the token, without regard to case.
bool lists(const Headers& headers, std::string_view name, std::string_view token) {
  for (const std::string& value : headers.values(name)) {
    std::string_view rest = value;
    while (!rest.empty()) {
      size_t comma = rest.find(',');
      if (equalFold(trimBlanks(rest.substr(0, comma)), token)) return true;
      // Without a comma, npos + 1 would wrap to 0, nothing would be removed and the loop would not
      // end.
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  return false;
}

}  // namespace

base::FaultPtr checkRequest(const Request& request) {
  if (!isToken(request.method)) return generic("invalid HTTP method " + request.method);
  for (const auto& h : request.headers.fields()) {
    if (!isToken(h.name)) return generic("invalid header field name \"" + h.name + "\"");
    // A line break inside a value would end the field early, and what follows would be read as a
    // field of its own.
    if (!isFieldValue(h.value)) return generic("invalid header field value for \"" + h.name + "\"");
  }
  return nullptr;
}

bool sendsBody(const Request& request) {
  const std::string& m = request.method;
  return !request.body.empty() || m == "POST" || m == "PUT" || m == "PATCH";
}

std::string requestHead(const Request& request, std::string_view target, std::string_view host,
                        const Headers& extra) {
  std::string out;
  out.reserve(256 + request.headers.fields().size() * 48);
  out.append(request.method).append(" ").append(target).append(" HTTP/1.1\r\n");
  if (!request.headers.has("Host")) out.append("Host: ").append(host).append("\r\n");
  const auto field = [&](const Header& h) { out.append(h.name).append(": ").append(h.value).append("\r\n"); };
  for (const Header& h : request.headers.fields()) {
    // The length is written below from the actual body; a caller's Content-Length of 99 beside a
    // 3-byte body would leave the server waiting for bytes that do not come.
    if (equalFold(h.name, "Expect") || equalFold(h.name, "Content-Length") || equalFold(h.name, "Transfer-Encoding"))
      continue;
    field(h);
  }
  for (const Header& h : extra.fields()) field(h);
  if (sendsBody(request) && request.method != "HEAD")
    out.append("Content-Length: ").append(std::to_string(request.body.size())).append("\r\n");
  out.append("\r\n");
  return out;
}

std::optional<Head> parseHead(std::string_view text, std::string& error) {
  Head head;
  size_t end = text.find("\r\n");
  // With no line break in the text, end is npos and the whole text is the status line.
  std::string_view line = text.substr(0, end);
  // HTTP/1.x SP status [SP reason]
  if (line.size() < 12 || line.substr(0, 7) != "HTTP/1." || line[7] < '0' || line[7] > '9' || line[8] != ' ') {
    error = "the answer does not start with an HTTP/1.x status line";
    return std::nullopt;
  }
  head.minor = line[7] - '0';
  std::string_view code = line.substr(9, 3);
  // All three characters must be consumed, so "20 " fails. "-12" and "099" do parse as numbers and
  // are stopped by the lower bound of 100.
  if (std::from_chars(code.data(), code.data() + 3, head.status).ptr != code.data() + 3 ||
      (line.size() > 12 && line[12] != ' ') || head.status < 100) {
    error = "the answer's status line is malformed";
    return std::nullopt;
  }
  std::string name, value;
  bool pending = false;
  // A field is held back until the next line shows that it is not continued; the last one is added
  // after the loop.
  const auto flush = [&] {
    if (pending) head.headers.add(std::move(name), std::move(value));
    pending = false;
  };
  while (end != std::string_view::npos) {
    text.remove_prefix(end + 2);
    end = text.find("\r\n");
    line = text.substr(0, end);
    if (line.empty()) continue;
    if (line.front() == ' ' || line.front() == '\t') {
      // An obsolete folded line continues the previous field.
      std::string_view more = trimBlanks(line);
      if (pending && !more.empty()) {
        if (!value.empty()) value += ' ';
        value.append(more);
      }
      continue;
    }
    flush();
    size_t colon = line.find(':');
    // The previous field is already flushed here, so a folded line after a skipped line is
    // dropped, not joined to an older field.
    if (colon == std::string_view::npos || colon == 0) continue;
    name = std::string(line.substr(0, colon));
    value = std::string(trimBlanks(line.substr(colon + 1)));
    pending = true;
  }
  flush();
  return head;
}

std::optional<BodyFraming> framing(const Head& head, std::string_view method, std::string& error) {
  BodyFraming f;
  // HTTP/1.1 keeps the connection unless "close" is listed; HTTP/1.0 drops it unless "keep-alive"
  // is listed.
  f.keepAlive = head.minor >= 1 ? !lists(head.headers, "Connection", "close")
                                : lists(head.headers, "Connection", "keep-alive");
  // After 101 the connection speaks another protocol: it carries no further request.
  if (head.status == 101) f.keepAlive = false;
  // This must come before the length fields are read: an answer to HEAD may say Content-Length: 40
  // and still send no body.
  if (method == "HEAD" || head.status < 200 || head.status == 204 || head.status == 304) return f;
  if (head.headers.has("Transfer-Encoding")) {
    // Only chunked, last, is understood; any other coding ends with the connection.
    std::vector<std::string> codings = head.headers.values("Transfer-Encoding");
    std::string_view last = trimBlanks(codings.back());
    // For "gzip, Chunked" this leaves "Chunked"; a later field line counts as later in the list,
    // hence back() above.
    if (size_t comma = last.rfind(','); comma != std::string_view::npos) last = trimBlanks(last.substr(comma + 1));
    if (equalFold(last, "chunked")) {
      f.kind = Framing::chunked;
      return f;
    }
    f.kind = Framing::close;
    f.keepAlive = false;
    return f;
  }
  if (head.headers.has("Content-Length")) {
    std::optional<uint64_t> length;
    for (const std::string& value : head.headers.values("Content-Length")) {
      std::string_view v = trimBlanks(value);
      uint64_t n = 0;
      auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // Repeated lengths must agree: 3 and 3 give 3, while 3 and 4 fail. "3, 4" in one field stops
      // at the comma and fails too.
      if (v.empty() || ec != std::errc() || ptr != v.data() + v.size() || (length && *length != n)) {
        error = "the answer's Content-Length is malformed";
        return std::nullopt;
      }
      length = n;
    }
    f.kind = Framing::length;
    f.length = *length;
    return f;
  }
  // Nothing tells the length, so the end of the connection marks the end of the body and no
  // further answer can follow.
  f.kind = Framing::close;
  f.keepAlive = false;
  return f;
}

std::optional<uint64_t> chunkSize(std::string_view line) {
  line = trimBlanks(line.substr(0, line.find(';')));
  uint64_t n = 0;
  auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), n, 16);
  // Sixteen hex digits fill 64 bits, so longer text is refused, even with leading zeros. "1a;x"
  // gives 26; "0x10" fails because parsing stops at the x.
  if (line.empty() || line.size() > 16 || ec != std::errc() || ptr != line.data() + line.size()) return std::nullopt;
  return n;
}

}  // namespace velkin::http::wire
