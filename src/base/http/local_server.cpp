#include "base/http/local_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "base/http/wire.h"

namespace velkin::http {

namespace {

constexpr size_t headLimit = 64 * 1024;
constexpr size_t bodyLimit = 1024 * 1024;  // of a request body read and passed over
constexpr size_t threadLimit = 512;

std::string statusText(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// Reads more from the connection into text until done says so; each wait ends at the deadline.
bool readMore(int conn, std::string& text, std::chrono::steady_clock::time_point deadline,
              const std::function<bool()>& done) {
  char buf[4096];
  while (!done()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{conn, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(left.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    ssize_t n = ::recv(conn, buf, sizeof buf, 0);
    if (n <= 0) return false;
    text.append(buf, static_cast<size_t>(n));
  }
  return true;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string decoded(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Serves each connection on a thread of its own; past the limit of threads, on the caller's.
// Waiting joins every thread.
class ConnectionThreads {
 public:
  ~ConnectionThreads() { wait(); }

  void run(std::function<void()> fn) {
    auto task = std::make_shared<std::function<void()>>(std::move(fn));
    {
      std::lock_guard<std::mutex> lock(mu_);
      std::erase_if(workers_, [](Worker& w) {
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

  void wait() {
    std::vector<Worker> all;
    {
      std::lock_guard<std::mutex> lock(mu_);
      all.swap(workers_);
    }
    for (Worker& w : all) w.thread.join();
  }

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::mutex mu_;
  std::vector<Worker> workers_;
};

}  // namespace

std::vector<std::pair<std::string, std::string>> queryParams(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> out;
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    size_t eq = pair.find('=');
    out.emplace_back(decoded(pair.substr(0, eq)), eq == std::string_view::npos ? "" : decoded(pair.substr(eq + 1)));
  }
  return out;
}

std::optional<std::string> queryValue(std::string_view query, std::string_view name) {
  for (auto& [k, v] : queryParams(query))
    if (k == name) return v;
  return std::nullopt;
}

std::unique_ptr<LocalServer> LocalServer::bind(const std::string& address, int port, ServerHandler handler,
                                               std::chrono::milliseconds readLimit) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1 ||
      ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<LocalServer>(new LocalServer(fd, std::move(handler), readLimit));
}

LocalServer::~LocalServer() { close(); }

void LocalServer::close() {
  int fd = fd_.exchange(-1);
  if (fd >= 0) {
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
  }
}

void LocalServer::serve() {
  ConnectionThreads connections;
  for (;;) {
    const int listener = fd_.load();
    if (listener < 0) break;
    int conn = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      break;
    }
    connections.run([this, conn] {
      answer(conn);
      ::close(conn);
    });
  }
  connections.wait();
}

void LocalServer::answer(int conn) {
  const auto deadline = std::chrono::steady_clock::now() + readLimit_;
  std::string text;
  size_t headEnd = std::string::npos;
  const bool gotHead = readMore(conn, text, deadline, [&] {
    headEnd = text.find("\r\n\r\n");
    return headEnd != std::string::npos || text.size() > headLimit;
  });
  if (!gotHead || headEnd == std::string::npos) return;
  ServerRequest req;
  ServerAnswer res;
  const std::string_view line = std::string_view(text).substr(0, text.find("\r\n"));
  const size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
  if (sp1 == std::string_view::npos || sp2 == sp1 || !line.substr(sp2 + 1).starts_with("HTTP/1.")) {
    res.status = 400;
  } else {
    req.method = std::string(line.substr(0, sp1));
    const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const size_t q = target.find('?');
    req.path = std::string(target.substr(0, q));
    if (q != std::string_view::npos) req.query = std::string(target.substr(q + 1));
    // The fields, read as those of an answer's head.
    std::string error;
    if (auto head = wire::parseHead("HTTP/1.1 200 " + text.substr(line.size(), headEnd - line.size()), error))
      req.headers = std::move(head->headers);
    // A body is read and passed over, so that the answer is not lost to a reset connection.
    const size_t length = std::strtoull(req.headers.get("Content-Length").value_or("0").c_str(), nullptr, 10);
    if (length <= bodyLimit) readMore(conn, text, deadline, [&] { return text.size() >= headEnd + 4 + length; });
    try {
      handler_(req, res);
    } catch (...) {
      res = ServerAnswer();
      res.status = 500;
    }
  }
  std::string out = "HTTP/1.1 " + std::to_string(res.status) + " " + statusText(res.status) + "\r\n";
  for (const Header& h : res.headers.fields()) out += h.name + ": " + h.value + "\r\n";
  out += "Content-Length: " + std::to_string(res.body.size()) + "\r\nConnection: close\r\n\r\n";
  if (req.method != "HEAD") out += res.body;
  std::string_view rest = out;
  while (!rest.empty()) {
    ssize_t n = ::send(conn, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (n <= 0) break;
    rest.remove_prefix(static_cast<size_t>(n));
  }
  ::shutdown(conn, SHUT_WR);
}

}  // namespace velkin::http
