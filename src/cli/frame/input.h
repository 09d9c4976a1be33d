// Tool inputs as the client sends them: read from --input, decoded as one object, encoded compactly
// once within the server's request limit and carried encoded up to the call.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// A tool input as it is sent: the JSON text of one object, encoded once. It knows where its top-level
// members start, so a step that adds a member (the day of --today, the work session, a part's
// content) writes it into the text without decoding it again.
class encodedInput {
 public:
  // The empty object, "{}".
  encodedInput() = default;

  const std::string& text() const { return text_; }
  size_t size() const { return text_.size(); }
  // The object has the top-level key.
  bool has(std::string_view key) const;
  // The input with a text member added, byte for byte what encoding the object with the member set
  // gives. A key that is set already is left as it is.
  [[nodiscard]] encodedInput with(std::string_view key, std::string_view value) const;
  // The input as decoding its text and encoding the object again gives: the same bytes for nearly
  // every input this client encodes; for raw text, its object encoded. Only a text that decoding
  // changes (a byte that is not UTF-8, written as \ufffd; an object below the top that keeps its
  // members' order; nesting the reader refuses) is decoded here, and that may fail as decodeObject does.
  Result normalized(encodedInput& out) const;

 private:
  friend Result encodeInput(const json::Object& input, encodedInput& out);
  friend Result rawInput(std::string bytes, encodedInput& out);
  static encodedInput of(const json::Object& input);

  struct member {
    std::string key;
    size_t start = 0;  // where the member's key begins in the text
  };
  std::string text_ = "{}";
  std::vector<member> members_;  // in written order
  bool byteOrder_ = true;        // members are written in byte order of keys (not a record's order)
  bool settled_ = true;          // decoding the text and encoding it again gives the same bytes
  // The decoded object of raw text, which is sent as given.
  std::shared_ptr<const json::Object> raw_;
};

// The one encoding of a tool input: compact JSON as encodeInput writes it; an encoding over
// inputLimit bytes is refused.
Result encodeInput(const json::Object& input, encodedInput& out);
// Bytes that must hold one JSON object (decodeObject), sent as given, whatever their length.
Result rawInput(std::string bytes, encodedInput& out);
// Refuses an input over inputLimit bytes, as encodeInput does.
Result checkInputLimit(const encodedInput& input);

}  // namespace velkin::cli
