// The request guard: the transport in front of the real one for every HTTP request of a command.
// It counts the endpoint requests that were fully written, records the last status and network
// failure, turns redirects, refusals, rate limits and transport failures into failure records, and
// keeps the first final failure, after which no endpoint request leaves.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/process/context.h"
#include "base/fault/fault.h"
#include "base/http/http.h"
#include "base/http/url.h"
#include "base/time/wall_clock.h"
#include "cli/frame/debug_log.h"
#include "cli/failures/classify.h"
#include "cli/failures/error.h"

namespace velkin::cli {

// exit 7 "unreachable": an answer with a redirect, which is never followed.
const Error& errRedirect();
// exit 7 "unrecognized_host": the server does not serve this host name.
const Error& errHostRefused();

inline constexpr std::string_view transportMessage =
    "the connection failed before a response; check --endpoint and your network";

// A thrown-away body is read for at most this many bytes before it is closed.
inline constexpr size_t drainLimit = 65536;
// The part of a 401 or 403 body that is kept.
inline constexpr size_t refusalBodyLimit = 4096;

struct guardSettings {
  std::shared_ptr<http::Transport> next;  // what really sends
  base::Url endpoint;                     // the resolved MCP endpoint
  std::shared_ptr<DebugLogger> logger;
  bool noAuth = false;      // --no-auth is in force
  bool staticToken = false;  // the token came from VELKIN_ACCESS_TOKEN
  bool login = false;       // the guard of a login command
  base::WallClock now = base::systemClock();  // the app's clock, which dates a Retry-After
};

class guard : public http::Transport, public std::enable_shared_from_this<guard> {
 public:
  static std::shared_ptr<guard> make(guardSettings settings);

  const guardSettings& settings() const { return settings_; }
  bool noAuth() const { return settings_.noAuth; }
  bool isStatic() const { return settings_.staticToken; }
  bool login() const { return settings_.login; }

  // Records the failure as sticky unless one is recorded already.
  void fail(const Error& e);
  std::optional<Error> failed() const;
  // An OAuth handler answers a 401 or 403.
  void expectAuthorize();
  // The sign-in handler has authorized once.
  void markAuthorized();
  bool authorized() const;

  // Scheme and host (with port) equal to the endpoint's without regard to case, path equal byte for
  // byte; the query is not compared.
  bool isEndpoint(std::string_view address) const;
  // Scheme and host equal to the endpoint's without regard to case.
  bool sameOrigin(std::string_view address) const;

  // Endpoint requests reported fully written.
  int64_t sentCount() const;
  // Endpoint requests started.
  int64_t requestCount() const;
  // The last status seen was a redirect, a 4xx refusal or a 429.
  bool refused() const;
  int lastStatus() const;
  // Clears the network failure and the last status; the sticky failure and the counts stay.
  void forget();
  // The network failure of the latest request.
  std::optional<Error> broken() const;
  // The network failure and the last status, read together.
  struct seenState {
    std::optional<Error> netFailure;
    int lastStatus = 0;
  };
  seenState seen() const;
  void closeIdle() override;

  // Classifies a transport failure and records it as the network failure.
  Error transportFailure(const base::Context& ctx, const base::FaultPtr& fault);
  // A body broke while it was read: recorded while no later endpoint request has started.
  void brokenResponse(const base::Context& ctx, int64_t requestNumber, const base::FaultPtr& fault);
  // Replaces the answer's body by one that reports a broken read.
  void watch(const base::Context& ctx, http::Response& response, int64_t requestNumber);

  http::Result roundTrip(http::Request request) override;

 private:
  explicit guard(guardSettings settings) : settings_(std::move(settings)) {}
  http::Result otherAddress(http::Request request);
  http::Result endpointRequest(http::Request request);

  const guardSettings settings_;
  mutable std::mutex mu_;
  bool handled_ = false;
  bool authorized_ = false;
  std::optional<Error> failure_;
  std::optional<Error> netFailure_;
  int lastStatus_ = 0;
  int64_t sent_ = 0;
  int64_t requests_ = 0;
};

// Reads and discards at most drainLimit bytes of the body, then closes it.
void drain(http::Response& response);

}  // namespace velkin::cli
