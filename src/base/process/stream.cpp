/*
 * Moves bytes between callers and file handles or memory. The file-handle classes retry
 * interrupted calls; BufferedReader serves reads and lines from one buffer, which fill() replaces
 * once it is used up, and remembers a failure in failed_.
 */
#include "base/process/stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace velkin::base {

bool FdWriter::write(std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd_, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A short write is no failure; what is left goes out in the next round.
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

ssize_t FdReader::read(char* buf, size_t n) {
  for (;;) {
    ssize_t got = ::read(fd_, buf, n);
    if (got < 0 && errno == EINTR) continue;
    return got < 0 ? -1 : got;
  }
}

bool StringWriter::write(std::string_view data) {
  std::lock_guard<std::mutex> lock(mu_);
  data_.append(data);
  return true;
}

std::string StringWriter::str() const {
  std::lock_guard<std::mutex> lock(mu_);
  return data_;
}

ssize_t StringReader::read(char* buf, size_t n) {
  size_t take = std::min(n, data_.size() - pos_);
  if (take > 0) std::memcpy(buf, data_.data() + pos_, take);
  pos_ += take;
  return static_cast<ssize_t>(take);
}

bool BufferedReader::fill() {
  if (failed_) return false;
  buf_.resize(size_);
  ssize_t got = source_.read(buf_.data(), size_);
  if (got < 0) {
    failed_ = true;
    got = 0;
  }
  buf_.resize(static_cast<size_t>(got));
  pos_ = 0;
  return got > 0;
}

ssize_t BufferedReader::read(char* buf, size_t n) {
  if (pos_ >= buf_.size()) {
    // The source may be read directly only while the buffer is empty, or bytes read ahead would
    // come out after later ones.
    if (n >= size_) {
      // A large read goes straight to the source.
      ssize_t got = source_.read(buf, n);
      if (got < 0) failed_ = true;
      return got;
    }
    // fill() returns false both at the end of input and on a failure; failed_ tells them apart.
    if (!fill()) return failed_ ? -1 : 0;
  }
  size_t take = std::min(n, buf_.size() - pos_);
  std::memcpy(buf, buf_.data() + pos_, take);
  pos_ += take;
  return static_cast<ssize_t>(take);
}

bool BufferedReader::readLine(std::string& line) {
  for (;;) {
    // The end of input also returns true, so a caller knows it by nothing having been added to
    // line.
    if (pos_ >= buf_.size() && !fill()) return !failed_;
    std::string_view rest(buf_.data() + pos_, buf_.size() - pos_);
    size_t lf = rest.find('\n');
    if (lf != std::string_view::npos) {
      line.append(rest.substr(0, lf + 1));
      pos_ += lf + 1;
      return true;
    }
    // With no line feed yet, this part is kept and the buffer refilled, so a line may be longer
    // than the buffer.
    line.append(rest);
    pos_ = buf_.size();
  }
}

}  // namespace velkin::base
