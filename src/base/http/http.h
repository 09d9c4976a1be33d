// HTTP requests and answers: a round-tripper interface (Transport), streamed answer bodies, and a
// Client that bounds a whole exchange in time. The transport over sockets is in socket_transport.h.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/process/context.h"
#include "base/fault/fault.h"

namespace velkin::http {

struct Header {
  std::string name;
  std::string value;
};

// An ordered list of header fields; names compare without regard to ASCII case.
class Headers {
 public:
  void add(std::string name, std::string value);
  // Replaces every field of that name by one (at the place of the first, else at the end).
  void set(std::string name, std::string value);
  void remove(std::string_view name);
  bool has(std::string_view name) const;
  // The first value of the name, or nothing.
  std::optional<std::string> get(std::string_view name) const;
  // Every value of the name, in order.
  std::vector<std::string> values(std::string_view name) const;
  const std::vector<Header>& fields() const { return fields_; }
  bool empty() const { return fields_.empty(); }

 private:
  std::vector<Header> fields_;
};

bool equalFold(std::string_view a, std::string_view b);

// Observers of one request's progress.
struct Trace {
  // Called once: with no fault when the whole request was handed to the network, or with the fault
  // that stopped it before that. May run on another thread.
  std::function<void(const base::FaultPtr&)> wroteRequest;
};

struct Request {
  std::string method = "GET";
  std::string url;
  Headers headers;
  std::string body;
  base::Context context = base::Context::background();
  Trace trace;
};

// The outcome of one read: n bytes, or the end (n == 0 and no fault), or a failure (n == 0).
struct [[nodiscard]] ReadResult {
  size_t n = 0;
  base::FaultPtr fault;
  bool end() const { return n == 0 && !fault; }
};

// A streamed answer body. read and close may be called from different threads; after close, read
// fails. Destroying an open body closes it.
class Body {
 public:
  virtual ~Body() = default;
  // Reads at most n bytes (n > 0) into buf, waiting for at least one byte, the end or a failure.
  virtual ReadResult read(char* buf, size_t n) = 0;
  [[nodiscard]] virtual base::FaultPtr close() = 0;
};

// A body over bytes held in memory.
std::unique_ptr<Body> stringBody(std::string data);

struct [[nodiscard]] ReadAllResult {
  std::string data;
  base::FaultPtr fault;
  bool truncated = false;  // limit bytes were read before the end was seen
};

// Reads until the end, a failure, or limit bytes; does not close the body.
ReadAllResult readAll(Body& body, size_t limit = SIZE_MAX);

struct Response {
  int status = 0;
  Headers headers;
  std::unique_ptr<Body> body;  // never null in a response that a transport gives
};

// A response, or the fault that kept one from coming.
struct [[nodiscard]] Result {
  Response response;
  base::FaultPtr fault;
  bool ok() const { return !fault; }
};

class Transport {
 public:
  virtual ~Transport() = default;
  // Sends one request and gives its answer once the head has arrived; the body streams after. Never
  // follows redirects.
  virtual Result roundTrip(Request request) = 0;
  // Closes connections kept for reuse that no request is using.
  virtual void closeIdle() {}
  // A request to the address is coming: the transport may start, on a thread of its own, what its
  // connection will need.
  virtual void prepare(std::string_view /*url*/) {}
};

// A transport with a time limit over each whole exchange, reading the body included.
class Client {
 public:
  static constexpr std::chrono::milliseconds defaultLimit{30000};

  explicit Client(std::shared_ptr<Transport> transport,
                  std::chrono::milliseconds limit = defaultLimit)
      : transport_(std::move(transport)), limit_(limit) {}

  // The answer, or a fault; passing the limit gives a Timeout fault. A limit of zero means none.
  Result send(Request request) const;
  void closeIdle() const { transport_->closeIdle(); }
  void prepare(std::string_view url) const { transport_->prepare(url); }

  const std::shared_ptr<Transport>& transport() const { return transport_; }
  std::chrono::milliseconds limit() const { return limit_; }

 private:
  std::shared_ptr<Transport> transport_;
  std::chrono::milliseconds limit_;
};

}  // namespace velkin::http
