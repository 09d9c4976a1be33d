// A built-in table that failed its own check at start-up: the text begins with the component's name
// and a colon ("cli: ...", "core: ..."), and the call stack of the throw is kept for the report.
#pragma once

#include <stdexcept>
#include <string>

namespace velkin::base {

class Panic : public std::runtime_error {
 public:
  explicit Panic(const std::string& text);
  // Writes the call stack of the throw to the file handle, one frame a line.
  void writeStack(int fd) const;

 private:
  static constexpr int maxFrames = 64;
  void* frames_[maxFrames];
  int depth_ = 0;
};

// Throws a Panic with the text.
[[noreturn]] void panic(const std::string& text);

}  // namespace velkin::base
