/*
 * Checks buffered reading against sources that give short reads, fail or end, and the file-handle
 * classes against a real device and a pipe. TrickleReader makes the short reads, so the small
 * buffers are filled only in part.
 */
#include "base/process/stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace velkin::base {
namespace {

// Hands out its text a few bytes at a time, then fails or ends.
class TrickleReader : public Reader {
 public:
  TrickleReader(std::string data, size_t step, bool failAtEnd)
      : data_(std::move(data)), step_(step), failAtEnd_(failAtEnd) {}
  ssize_t read(char* buf, size_t n) override {
    ++calls;
    if (pos_ >= data_.size()) return failAtEnd_ ? -1 : 0;
    size_t take = std::min({n, step_, data_.size() - pos_});
    data_.copy(buf, take, pos_);
    pos_ += take;
    return static_cast<ssize_t>(take);
  }
  int calls = 0;

 private:
  std::string data_;
  size_t step_;
  bool failAtEnd_;
  size_t pos_ = 0;
};

TEST(StreamTest, ReadLineKeepsTheRestForLaterReads) {
  StringReader source("yes\nmore\nlast");
  BufferedReader in(source);
  std::string line;
  ASSERT_TRUE(in.readLine(line));
  EXPECT_EQ(line, "yes\n");
  line.clear();
  ASSERT_TRUE(in.readLine(line));
  EXPECT_EQ(line, "more\n");
  line.clear();
  ASSERT_TRUE(in.readLine(line));
  EXPECT_EQ(line, "last");
  line.clear();
  ASSERT_TRUE(in.readLine(line));
  EXPECT_EQ(line, "");
}

TEST(StreamTest, ReadLineAcrossShortReadsAndAFailure) {
  TrickleReader source("abcdefg", 2, true);
  BufferedReader in(source, 4);
  std::string line;
  // The source gives ab, cd, ef and g, then fails; the seven bytes are kept though the call
  // returns false.
  EXPECT_FALSE(in.readLine(line));
  EXPECT_EQ(line, "abcdefg");
}

TEST(StreamTest, ReadLineLongerThanTheBuffer) {
  std::string text(10000, 'x');
  StringReader source(text + "\nnext");
  BufferedReader in(source);
  std::string line;
  // With fills of up to 4096 bytes the line comes in parts of 4096, 4096 and 1809 bytes, line feed
  // included, and "next" stays in the buffer.
  ASSERT_TRUE(in.readLine(line));
  EXPECT_EQ(line, text + "\n");
}

TEST(StreamTest, BufferedReadGivesBytesInOrder) {
  TrickleReader source("0123456789", 3, false);
  BufferedReader in(source, 4);
  std::string got;
  char buf[2];
  // Fills of 3, 3, 3 and 1 bytes come out as 2, 1, 2, 1, 2, 1 and 1, since a read does not refill
  // to make up a short count.
  for (ssize_t n; (n = in.read(buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
  EXPECT_EQ(got, "0123456789");
}

TEST(StreamTest, FdWriterReportsAFailedWrite) {
  int fd = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  FdWriter full(fd);
  EXPECT_FALSE(full.write("x"));
  EXPECT_EQ(full.fd(), fd);
  ::close(fd);

  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  FdWriter out(fds[1]);
  EXPECT_TRUE(out.write("hello"));
  ::close(fds[1]);
  FdReader in(fds[0]);
  char buf[16];
  EXPECT_EQ(in.read(buf, sizeof buf), 5);
  // The write end is closed, so the empty pipe reads as the end of input; were it still open, this
  // read would block.
  EXPECT_EQ(in.read(buf, sizeof buf), 0);
  ::close(fds[0]);
}

}  // namespace
}  // namespace velkin::base
