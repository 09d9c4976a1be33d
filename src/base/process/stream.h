// Byte streams that may stand on an operating-system file handle, so output can be captured in
// memory while terminal tests still look at the real handle.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace velkin::base {

class Writer {
 public:
  virtual ~Writer() = default;
  // Writes all of data; false when the write failed (part of it may have been written).
  virtual bool write(std::string_view data) = 0;
  // The file handle underneath, or -1.
  virtual int fd() const { return -1; }
};

class Reader {
 public:
  virtual ~Reader() = default;
  // Bytes read into buf, 0 at the end of input, -1 on a read failure.
  virtual ssize_t read(char* buf, size_t n) = 0;
  virtual int fd() const { return -1; }
  // A reader that knows whether it stands for a terminal says so; nullopt otherwise.
  virtual std::optional<bool> terminal() const { return std::nullopt; }
};

// A writer over a file handle it does not own.
class FdWriter : public Writer {
 public:
  explicit FdWriter(int fd) : fd_(fd) {}
  bool write(std::string_view data) override;
  int fd() const override { return fd_; }

 private:
  int fd_;
};

// A reader over a file handle it does not own.
class FdReader : public Reader {
 public:
  explicit FdReader(int fd) : fd_(fd) {}
  ssize_t read(char* buf, size_t n) override;
  int fd() const override { return fd_; }

 private:
  int fd_;
};

// Collects everything written; safe to write from several threads.
class StringWriter : public Writer {
 public:
  bool write(std::string_view data) override;
  std::string str() const;

 private:
  mutable std::mutex mu_;
  std::string data_;
};

// Reads from a fixed text.
class StringReader : public Reader {
 public:
  explicit StringReader(std::string data) : data_(std::move(data)) {}
  ssize_t read(char* buf, size_t n) override;

 private:
  std::string data_;
  size_t pos_ = 0;
};

// A reader with a buffer of its own; bytes read ahead stay for the next read.
class BufferedReader : public Reader {
 public:
  static constexpr size_t defaultSize = 4096;
  explicit BufferedReader(Reader& source, size_t size = defaultSize) : source_(source), size_(size) {}
  ssize_t read(char* buf, size_t n) override;
  int fd() const override { return source_.fd(); }
  std::optional<bool> terminal() const override { return source_.terminal(); }
  size_t bufferSize() const { return size_; }
  // Appends bytes up to and including the first line feed, or to the end of input. False when a
  // read failed; what was read before the failure is appended all the same.
  bool readLine(std::string& line);

 private:
  bool fill();
  Reader& source_;
  size_t size_;
  std::string buf_;
  size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace velkin::base
