// Tool inputs as the client sends them: read from --input, decoded as one object, encoded compactly
// within the server's request limit.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/json/json.h"
#include "base/process/stream.h"
#include "cli/failures/error.h"
#include "cli/frame/app.h"

namespace velkin::cli {

// An encoded input may be at most this long; readers read one byte more to notice a longer one.
inline constexpr size_t inputLimit = 61440;
inline constexpr size_t inputReadLimit = inputLimit + 1;
// The refusal of an input over that length.
inline constexpr std::string_view inputTooLargeMessage =
    "input too large: at most 60 KB (the server's request limit is 64 KB)";

enum class readStatus { ok, failed, tooLong };

// Reads to the end of input, but never more than inputReadLimit bytes.
readStatus readLimited(base::Reader& in, std::string& out);

// A regular file opened for reading, closed when it goes. Opening does not block on a FIFO, and any
// file that is not a regular one is refused, so nothing waits for a writer that never comes.
class regularFile : public base::Reader {
 public:
  explicit regularFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return;
    }
    fd_ = fd;
  }
  ~regularFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  regularFile(const regularFile&) = delete;
  regularFile& operator=(const regularFile&) = delete;

  bool opened() const { return fd_ >= 0; }
  ssize_t read(char* buf, size_t n) override {
    for (;;) {
      ssize_t got = ::read(fd_, buf, n);
      if (got >= 0 || errno != EINTR) return got;
    }
  }
  int fd() const override { return fd_; }

 private:
  int fd_ = -1;
};

// The bytes of an --input value: "-" reads standard input, "@path" a regular file, anything else is
// the text itself.
Result readInput(App& app, const std::string& value, std::string& bytes);

// One JSON object and nothing after it but white space; numbers kept as written.
Result decodeObject(std::string_view bytes, json::Object& out);

// Compact JSON, keys in byte order, no HTML escaping, no line feed at the end.
std::string encodeInput(const json::Object& input);

}  // namespace velkin::cli
