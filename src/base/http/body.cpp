/*
 * Serves a string in memory as a Body, and reads a Body into a string up to a limit. The two meet
 * at read(), where zero bytes without a fault mean the end.
 */
#include <algorithm>
#include <cstring>
#include <mutex>

#include "base/http/http.h"

namespace velkin::http {

namespace {

class StringBody : public Body {
 public:
  explicit StringBody(std::string data) : data_(std::move(data)) {}

  ReadResult read(char* buf, size_t n) override {
    std::lock_guard<std::mutex> lock(mu_);
    if (closed_) return {0, base::makeFault(base::FaultKind::Generic, "read on a closed body")};
    // pos_ never passes the size, so the subtraction can't wrap; at the end take is 0.
    size_t take = std::min(n, data_.size() - pos_);
    if (take > 0) std::memcpy(buf, data_.data() + pos_, take);
    pos_ += take;
    return {take, nullptr};
  }

  base::FaultPtr close() override {
    std::lock_guard<std::mutex> lock(mu_);
    closed_ = true;
    return nullptr;
  }

 private:
  std::mutex mu_;
  std::string data_;
  size_t pos_ = 0;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<Body> stringBody(std::string data) {
  return std::make_unique<StringBody>(std::move(data));
}

ReadAllResult readAll(Body& body, size_t limit) {
  ReadAllResult out;
  char buf[16384];
  while (out.data.size() < limit) {
    // Asks for no more than is left, so data never grows past limit.
    auto r = body.read(buf, std::min(sizeof buf, limit - out.data.size()));
    if (r.fault) {
      // Bytes read before the fault stay in data.
      out.fault = r.fault;
      return out;
    }
    if (r.end()) return out;
    out.data.append(buf, r.n);
  }
  out.truncated = true;
  return out;
}

}  // namespace velkin::http
