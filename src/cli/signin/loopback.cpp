#include "cli/signin/loopback.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <future>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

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

std::string queryValue(const httplib::Request& req, const char* key) {
  return req.has_param(key) ? req.get_param_value(key, 0) : std::string();
}

void answerNotFound(httplib::Response& res) {
  res.status = 404;
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_content(std::string(notFoundBody), std::string(plainText));
}

// Serves each connection on a thread of its own, so that a connection that sends nothing holds up
// no other while the server waits the read limit for it. Past the limit of threads a connection is
// served on the accepting thread. Shutting down waits for every connection.
class connectionThreads : public httplib::TaskQueue {
 public:
  static constexpr size_t threadLimit = 512;

  ~connectionThreads() override { shutdown(); }

  void enqueue(std::function<void()> fn) override {
    auto task = std::make_shared<std::function<void()>>(std::move(fn));
    {
      std::lock_guard<std::mutex> lock(mu_);
      std::erase_if(workers_, [](worker& w) {
        if (!w.done->load()) return false;
        w.thread.join();
        return true;
      });
      if (workers_.size() < threadLimit) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        try {
          workers_.push_back({std::thread([task, done] {
                                (*task)();
                                done->store(true);
                              }),
                              done});
          return;
        } catch (const std::system_error&) {
          // no thread to spare
        }
      }
    }
    (*task)();
  }

  void shutdown() override {
    std::vector<worker> all;
    {
      std::lock_guard<std::mutex> lock(mu_);
      all.swap(workers_);
    }
    for (worker& w : all) w.thread.join();
  }

 private:
  struct worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::mutex mu_;
  std::vector<worker> workers_;
};

// Listen without SO_REUSEPORT, so that two listeners never share a port, and keep the listener
// out of child processes such as the browser.
void listenerOptions(socket_t sock) {
  int yes = 1;
  ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  ::fcntl(sock, F_SETFD, FD_CLOEXEC);
}

}  // namespace

// The HTTP server over the listener, with the one route "/callback".
class loopbackServer : public httplib::Server {
 public:
  loopbackServer() {
    set_socket_options(listenerOptions);
    new_task_queue = [] { return new connectionThreads; };
    set_read_timeout(headerReadLimit);
    set_keep_alive_max_count(1);
    set_logger(nullptr);
    Get("/callback", [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
    set_error_handler([](const httplib::Request&, httplib::Response& res) {
      if (res.status == 404 && res.body.empty()) answerNotFound(res);
    });
  }

  void begin(std::shared_ptr<waitState> state) {
    std::lock_guard<std::mutex> lock(mu_);
    wait_ = std::move(state);
  }

  // Closes the listening socket, whether or not serving has begun; a blocked accept then ends.
  void closeListener() {
    socket_t sock = svr_sock_.exchange(INVALID_SOCKET);
    if (sock != INVALID_SOCKET) {
      ::shutdown(sock, SHUT_RDWR);
      ::close(sock);
    }
  }
  // Lets connections queue while the accepting thread hands the ones before them out: the library
  // listens with a backlog of 5, and a connection past it waits seconds to be let in.
  void widenBacklog() {
    if (socket_t sock = svr_sock_; sock != INVALID_SOCKET) ::listen(sock, SOMAXCONN);
  }
  // After serving ended with a failure to accept the server has closed the socket itself.
  void forgetListener() { svr_sock_.exchange(INVALID_SOCKET); }
  bool listening() const { return svr_sock_ != INVALID_SOCKET; }

 private:
  void handle(const httplib::Request& req, httplib::Response& res) {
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
      res = httplib::Response();
      res.status = 500;
    }
  }

  static void answer(waitState& state, const httplib::Request& req, httplib::Response& res) {
    std::string code = queryValue(req, "code");
    std::string error = queryValue(req, "error");
    std::string gotState = queryValue(req, "state");
    bool accepted = req.method == "GET" && (!code.empty() || !error.empty()) &&
                    (state.expectedState.empty() || gotState == state.expectedState);
    if (!accepted) return answerNotFound(res);

    bool first = false;
    {
      std::lock_guard<std::mutex> lock(state.mu);
      if (!state.taken) {
        state.taken = true;
        first = true;
        state.slot = callback{code, gotState, queryValue(req, "iss"), error, queryValue(req, "error_description")};
      }
    }
    if (first) state.wake.cancel();
    res.status = 200;
    res.set_header("Cache-Control", "no-store");
    std::string_view page = !first ? handledPage : error.empty() ? signedInPage : failedPage;
    res.set_content(std::string(page), std::string(plainText));
  }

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
      if (!server->listen_after_bind()) server->forgetListener();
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
  httplib::Params params;
  httplib::detail::parse_query_text(query, params);
  auto it = params.find("state");
  return it == params.end() ? "" : it->second;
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
    auto server = std::make_shared<loopbackServer>();
    if (server->bind_to_port("127.0.0.1", port)) {
      server->widenBacklog();
      return std::unique_ptr<loopback>(new loopback(server, port));
    }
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
