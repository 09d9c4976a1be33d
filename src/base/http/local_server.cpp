#include "base/http/local_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <vector>

#include "base/http/wire.h"

namespace velkin::http {

namespace {

constexpr size_t headLimit = 64 * 1024;
constexpr size_t bodyLimit = 1024 * 1024;  // of a request body read and passed over
constexpr size_t connectionLimit = 4096;  // open at once; past it the oldest is dropped

std::string statusText(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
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
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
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
  int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wake < 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<LocalServer>(new LocalServer(fd, wake, std::move(handler), readLimit));
}

LocalServer::~LocalServer() {
  close();
  ::close(wake_);
}

void LocalServer::close() {
  std::lock_guard<std::mutex> lock(mu_);
  if (closed_) return;
  closed_ = true;
  if (serving_) {
    // The serving loop closes the socket as it ends, so that no wait of its own is left on it.
    const uint64_t one = 1;
    (void)!::write(wake_, &one, sizeof one);
  } else {
    ::close(listener_);
    listener_ = -1;
  }
}

bool LocalServer::listening() const {
  std::lock_guard<std::mutex> lock(mu_);
  return !closed_;
}

namespace {

using Clock = std::chrono::steady_clock;

// One connection: what it sent so far, and once answered what is left to write.
struct Peer {
  int fd = -1;
  Clock::time_point deadline;
  std::string in;
  std::string out;
  size_t written = 0;
  bool answered = false;
};

// The end of the head in a request's text, and whether the request is whole: its head and a body of
// up to the body limit (a longer body is not waited for).
struct Progress {
  size_t headEnd = std::string::npos;
  bool whole = false;
};

Progress progress(const std::string& text) {
  Progress p;
  p.headEnd = text.find("\r\n\r\n");
  if (p.headEnd == std::string::npos) return p;
  std::string error;
  size_t length = 0;
  if (auto head = wire::parseHead("HTTP/1.1 200 " + text.substr(0, p.headEnd), error))
    length = std::strtoull(head->headers.get("Content-Length").value_or("0").c_str(), nullptr, 10);
  p.whole = length > bodyLimit || text.size() >= p.headEnd + 4 + length;
  return p;
}

// Reads what the connection has; false when it has ended or failed.
bool take(Peer& peer) {
  char buf[4096];
  for (;;) {
    ssize_t n = ::recv(peer.fd, buf, sizeof buf, 0);
    if (n > 0) {
      peer.in.append(buf, static_cast<size_t>(n));
      if (peer.in.size() > headLimit + bodyLimit) return true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

// Writes what is left of the answer; true once it is all out or the peer has gone.
bool flush(Peer& peer) {
  while (peer.written < peer.out.size()) {
    ssize_t n = ::send(peer.fd, peer.out.data() + peer.written, peer.out.size() - peer.written, MSG_NOSIGNAL);
    if (n > 0) {
      peer.written += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
  }
  return true;
}

void finish(Peer& peer) {
  ::shutdown(peer.fd, SHUT_WR);
  ::close(peer.fd);
  peer.fd = -1;
}

}  // namespace

std::string LocalServer::answer(const std::string& text, size_t headEnd) {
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
  return out;
}

void LocalServer::serve() {
  int listener = -1;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (closed_ || serving_) return;
    serving_ = true;
    listener = listener_;
  }
  std::deque<Peer> peers;  // the oldest first
  std::vector<pollfd> polled;
  Clock::time_point pausedUntil{};  // no file to accept with until then
  bool ending = false;
  while (!ending) {
    const auto now = Clock::now();
    polled.clear();
    polled.push_back({wake_, POLLIN, 0});
    const bool accepting = now >= pausedUntil;
    polled.push_back({accepting ? listener : -1, POLLIN, 0});
    auto next = now + std::chrono::seconds(1);
    if (!accepting) next = std::min(next, pausedUntil);
    for (const Peer& peer : peers) {
      polled.push_back({peer.fd, static_cast<short>(peer.answered ? POLLOUT : POLLIN), 0});
      next = std::min(next, peer.deadline);
    }
    const int wait = static_cast<int>(std::max<int64_t>(
        0, std::chrono::ceil<std::chrono::milliseconds>(next - now).count()));
    if (::poll(polled.data(), polled.size(), wait) < 0 && errno != EINTR) break;
    if (polled[0].revents) break;  // closed

    // Each connection gets what it is ready for; none waits for another.
    const auto at = Clock::now();
    for (size_t i = 0; i < peers.size(); ++i) {
      Peer& peer = peers[i];
      const short ready = polled[i + 2].revents;
      if (peer.answered) {
        if ((ready && flush(peer)) || at >= peer.deadline) finish(peer);
        continue;
      }
      // A peer that has stopped sending still gets the answer to a whole head.
      const bool ended = ready && !take(peer);
      const Progress p = progress(peer.in);
      if (p.whole || (p.headEnd != std::string::npos && (ended || at >= peer.deadline))) {
        peer.out = answer(peer.in, p.headEnd);
        peer.answered = true;
        peer.deadline = at + readLimit_;
        if (flush(peer)) finish(peer);
      } else if (ended || at >= peer.deadline || peer.in.size() > headLimit) {
        finish(peer);  // no whole head in time, or none at all
      }
    }
    std::erase_if(peers, [](const Peer& peer) { return peer.fd < 0; });

    if (accepting && polled[1].revents) {
      for (;;) {
        if (peers.size() >= connectionLimit) {
          finish(peers.front());
          peers.pop_front();
        }
        int conn = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (conn >= 0) {
          peers.push_back({conn, Clock::now() + readLimit_, {}, {}, 0, false});
          continue;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        if (errno == EMFILE || errno == ENFILE) {
          // Out of files: the oldest connection makes room, else accepting waits a moment.
          if (!peers.empty()) {
            finish(peers.front());
            peers.pop_front();
            continue;
          }
          pausedUntil = Clock::now() + std::chrono::milliseconds(50);
          break;
        }
        ending = true;  // the listener failed
        break;
      }
    }
  }
  for (Peer& peer : peers) finish(peer);
  std::lock_guard<std::mutex> lock(mu_);
  serving_ = false;
  closed_ = true;
  if (listener_ >= 0) ::close(listener_);
  listener_ = -1;
}

}  // namespace velkin::http
