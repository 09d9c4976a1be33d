#include "cli/signin/loopback.h"

#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "base/http/local_server.h"
#include "base/text/text.h"
#include "cli/failures/error_fault.h"
#include "cli/failures/server_error.h"

namespace velkin::cli {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view signedInPage = "Signed in to velkin; you can close this tab.\n";
constexpr std::string_view failedPage = "Sign-in did not complete; return to the terminal.\n";
constexpr std::string_view handledPage = "This sign-in was already handled; you can close this tab.\n";
constexpr std::string_view notFoundBody = "404 page not found\n";
constexpr std::string_view plainText = "text/plain; charset=utf-8";

// How long the server may take to read a request's headers, and to shut down.
constexpr auto headerReadLimit = 10s;
constexpr auto shutdownLimit = 2s;

}  // namespace

// One wait for a redirect: the state it expects, the once-only latch with its one-slot queue, and
// the failure signal. wake is canceled when a redirect or a failure arrives.
struct waitState {
  std::string expectedState;
  base::Context wake = base::Context::background();
  std::mutex mu;
  bool taken = false;
  std::optional<callback> slot;
  bool failed = false;

  void signalFailure() {
    {
      std::lock_guard<std::mutex> lock(mu);
      failed = true;
    }
    wake.cancel();
  }
};

namespace {

void answerNotFound(http::ServerAnswer& res) {
  res.status = 404;
  res.headers.set("Content-Type", std::string(plainText));
  res.headers.set("X-Content-Type-Options", "nosniff");
  res.body = std::string(notFoundBody);
}

}  // namespace

// The HTTP server over the listener, with the one route "/callback".
class loopbackServer {
 public:
  // The server on 127.0.0.1 at the port; nothing when the port cannot be had.
  static std::shared_ptr<loopbackServer> bind(int port) {
    auto server = std::shared_ptr<loopbackServer>(new loopbackServer());
    loopbackServer* self = server.get();
    server->http_ = http::LocalServer::bind(
        "127.0.0.1", port, [self](const http::ServerRequest& req, http::ServerAnswer& res) { self->route(req, res); },
        headerReadLimit);
    return server->http_ ? server : nullptr;
  }

  void begin(std::shared_ptr<waitState> state) {
    std::lock_guard<std::mutex> lock(mu_);
    wait_ = std::move(state);
  }
  // Serves until the listener is closed or accepting fails.
  void serve() { http_->serve(); }
  // Closes the listening socket, whether or not serving has begun; a blocked accept then ends.
  void closeListener() { http_->close(); }
  bool listening() const { return http_->listening(); }

 private:
  loopbackServer() = default;

  void route(const http::ServerRequest& req, http::ServerAnswer& res) {
    if (req.path != "/callback") return answerNotFound(res);
    std::shared_ptr<waitState> state;
    {
      std::lock_guard<std::mutex> lock(mu_);
      state = wait_;
    }
    if (!state) return answerNotFound(res);
    try {
      answer(*state, req, res);
    } catch (...) {
      state->signalFailure();
      res = http::ServerAnswer();
      res.status = 500;
    }
  }

  static void answer(waitState& state, const http::ServerRequest& req, http::ServerAnswer& res) {
    const auto value = [&](std::string_view key) { return http::queryValue(req.query, key).value_or(""); };
    std::string code = value("code");
    std::string error = value("error");
    std::string gotState = value("state");
    bool accepted = req.method == "GET" && (!code.empty() || !error.empty()) &&
                    (state.expectedState.empty() || gotState == state.expectedState);
    if (!accepted) return answerNotFound(res);

    bool first = false;
    {
      std::lock_guard<std::mutex> lock(state.mu);
      if (!state.taken) {
        state.taken = true;
        first = true;
        state.slot = callback{code, gotState, value("iss"), error, value("error_description")};
      }
    }
    if (first) state.wake.cancel();
    res.status = 200;
    res.headers.set("Cache-Control", "no-store");
    res.headers.set("Content-Type", std::string(plainText));
    std::string_view page = !first ? handledPage : error.empty() ? signedInPage : failedPage;
    res.body = std::string(page);
  }

  std::unique_ptr<http::LocalServer> http_;
  std::mutex mu_;
  std::shared_ptr<waitState> wait_;
};

namespace {

// The serving task: done is set once serving has ended.
struct serving {
  std::promise<void> ended;
  std::thread thread;
};

// Serves the listener on a task of its own; an unexpected fault of the serving loop raises the
// failure signal.
std::shared_ptr<serving> serveLoopback(std::shared_ptr<loopbackServer> server, std::shared_ptr<waitState> state) {
  auto task = std::make_shared<serving>();
  task->thread = std::thread([server, state, task] {
    try {
      server->serve();
    } catch (...) {
      state->signalFailure();
    }
    task->ended.set_value();
  });
  return task;
}

// Stops serving within the shutdown limit; a task that takes longer is left to end by itself (it
// holds the server).
void shutDown(loopbackServer& server, serving& task) {
  server.closeListener();
  if (task.ended.get_future().wait_for(shutdownLimit) == std::future_status::ready)
    task.thread.join();
  else
    task.thread.detach();
}

Error deniedError(const callback& cb) {
  std::string message = cb.err == "access_denied" ? "sign-in was denied" : "sign-in failed";
  std::string detail = text::bounded(text::asciiOnly(cb.description), 200);
  if (!detail.empty()) message += ": " + detail;
  return newError(5, "login_denied", std::move(message));
}

// The "state" query value of the address; empty when it does not parse.
std::string stateOf(const std::string& address) {
  auto q = address.find('?');
  if (q == std::string::npos) return "";
  std::string query = address.substr(q + 1);
  if (auto hash = query.find('#'); hash != std::string::npos) query.resize(hash);
  return http::queryValue(query, "state").value_or("");
}

}  // namespace

loopback::~loopback() { close(); }

std::string loopback::redirectURL() const { return "http://127.0.0.1:" + std::to_string(port_) + "/callback"; }

base::FaultPtr loopback::close() {
  if (server_) server_->closeListener();
  return nullptr;
}

fetchResult loopback::fetch(const base::Context& ctx, const std::string& authorizationURL,
                            const fetchSettings& settings) {
  auto listenerFailed = [] {
    return fetchResult{{}, errorFault(notSignedIn("the login callback listener failed; run velkin login again"))};
  };
  if (!server_->listening()) return listenerFailed();

  auto state = std::make_shared<waitState>();
  state->expectedState = stateOf(authorizationURL);
  state->wake = ctx.withTimeout(std::chrono::duration_cast<base::Context::Clock::duration>(settings.timeout));
  server_->begin(state);
  auto task = serveLoopback(server_, state);

  fetchResult result = [&]() -> fetchResult {
    settings.stdErr->write("velkin: open this URL to sign in (opening your browser): " +
                           text::printable(authorizationURL) + "\n");
    base::FaultPtr opened =
        settings.openBrowser ? settings.openBrowser(authorizationURL) : base::makeFault(base::FaultKind::Generic, "no browser opener");
    if (opened) return {{}, errorFault(noBrowserError())};

    state->wake.sleepFor(std::chrono::hours(24 * 365));
    if (auto err = ctx.err()) return {{}, err};
    std::lock_guard<std::mutex> lock(state->mu);
    if (state->slot) {
      if (!state->slot->err.empty()) return {{}, errorFault(deniedError(*state->slot))};
      return {*state->slot, nullptr};
    }
    if (state->failed) return listenerFailed();
    return {{}, errorFault(newError(5, "login_timed_out", "login timed out; run velkin login again"))};
  }();

  state->wake.cancel();
  shutDown(*server_, *task);
  return result;
}

std::variant<std::unique_ptr<loopback>, Error> listenLoopback(const std::vector<int>& ports) {
  for (int port : ports) {
    if (auto server = loopbackServer::bind(port)) return std::unique_ptr<loopback>(new loopback(server, port));
  }
  return newError(1, "login_port_in_use",
                   "login port in use: free 127.0.0.1 port " + joinPorts(ports) + " and run velkin login again");
}

std::string joinPorts(const std::vector<int>& ports) {
  std::string out;
  for (size_t i = 0; i < ports.size(); ++i) {
    if (i > 0) out += " or ";
    out += std::to_string(ports[i]);
  }
  return out;
}

Error noBrowserError() { return newError(5, "no_browser", "no browser could be opened"); }

}  // namespace velkin::cli
