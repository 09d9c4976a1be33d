/*
 * Compares written bytes with exact literals for failure envelopes, printed results and notes, and
 * checks how terminals are recognised. Envelopes go to a writer that keeps its text in memory,
 * while printing and notes run through an app built from the harness's options. In these checks a
 * Result that holds a value is a failure, so success is asserted with ASSERT_FALSE.
 */
#include "cli/frame/output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "cli/frame/app.h"
#include "cli/testing/run_harness.h"

namespace velkin::cli {
namespace {

// Refuses whatever it is given, so that the failure path of a write can be reached without a real
// broken stream.
class FailingWriter : public base::Writer {
 public:
  bool write(std::string_view) override { return false; }
};

std::string envelopeText(const Error& e) {
  base::StringWriter out;
  writeEnvelope(out, e);
  return out.str();
}

TEST(EnvelopeTest, MembersInOrderAndLeftOutWhenEmpty) {
  EXPECT_EQ(envelopeText(usageError("bad")), R"({"code":"usage","reason":"usage","message":"bad","data":{}})" "\n");
  // An empty Error still yields code, reason, message and data; the optional members are absent,
  // not null.
  EXPECT_EQ(envelopeText(Error{}), R"({"code":"","reason":"","message":"","data":{}})" "\n");

  Error full;
  full.exit = 7;
  full.code = "rate_limited";
  full.reason = "too_many";
  full.message = "slow down";
  full.reference = "0123456789abcdef0123456789abcdef";
  full.requestKey = "k-1";
  full.retryAfter = 30;
  full.data = json::Object();
  // Set as task_id then kind but expected as kind then task_id: members of data are sorted by key,
  // while the envelope's own members keep their fixed order.
  full.data->set("task_id", "t1");
  full.data->set("kind", "task");
  full.hint = "wait";
  EXPECT_EQ(envelopeText(full),
            R"({"code":"rate_limited","reason":"too_many","message":"slow down",)"
            R"("reference":"0123456789abcdef0123456789abcdef","request_key":"k-1","retry_after_seconds":30,)"
            R"("data":{"kind":"task","task_id":"t1"},"hint":"wait"})" "\n");
}

TEST(EnvelopeTest, RetryAfterZeroIsWritten) {
  Error e = usageError("m");
  // Zero is a set value here, so presence and not a nonzero count decides whether the member
  // appears.
  e.retryAfter = 0;
  EXPECT_EQ(envelopeText(e), R"({"code":"usage","reason":"usage","message":"m","retry_after_seconds":0,"data":{}})" "\n");
}

TEST(EnvelopeTest, HtmlIsNotEscaped) {
  Error e = usageError("<b>bold</b> & more");
  EXPECT_EQ(envelopeText(e), R"({"code":"usage","reason":"usage","message":"<b>bold</b> & more","data":{}})" "\n");
  base::StringWriter out;
  ASSERT_TRUE(writeJSON(out, json::Value("<i>"), true));
  EXPECT_EQ(out.str(), "\"<i>\"\n");
}

TEST(EnvelopeTest, AFailedWriteIsIgnored) {
  FailingWriter out;
  EXPECT_NO_THROW(writeEnvelope(out, usageError("m")));
}

TEST(PrintTest, IndentsWithPrettyAndFailsAsOutputFailed) {
  RunHarness h;
  App app = newApp(h.options());
  json::Object o;
  o.set("b", json::Value::integer(1));
  o.set("a", json::Array{});
  ASSERT_FALSE(app.print(o));
  EXPECT_EQ(h.stdoutText(), R"({"a":[],"b":1})" "\n");

  app.globals.pretty = true;
  ASSERT_FALSE(app.print(o));
  // The harness keeps the text of both prints, so the compact line comes first and the indented
  // form follows.
  EXPECT_EQ(h.stdoutText(), R"({"a":[],"b":1})" "\n{\n  \"a\": [],\n  \"b\": 1\n}\n");

  app.stdOut = std::make_shared<FailingWriter>();
  Result r = app.print(o);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->exit, 9);
  EXPECT_EQ(r->code, "output_failed");
  EXPECT_EQ(r->message, "cannot write the result to stdout");
}

TEST(TerminalTest, CharacterDevicesOnly) {
  // The null device is a character device, which is all the check asks; a pipe, an in-memory
  // stream and descriptor -1 are not.
  int null = ::open("/dev/null", O_RDWR);
  ASSERT_GE(null, 0);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  EXPECT_TRUE(isTerminal(base::FdWriter(null)));
  EXPECT_TRUE(stdinTerminal(base::FdReader(null)));
  EXPECT_FALSE(isTerminal(base::FdWriter(fds[1])));
  EXPECT_FALSE(stdinTerminal(base::FdReader(fds[0])));
  EXPECT_FALSE(isTerminal(base::StringWriter()));
  EXPECT_FALSE(stdinTerminal(base::StringReader("")));
  EXPECT_FALSE(isTerminal(base::FdWriter(-1)));

  class SaysTerminal : public base::StringReader {
   public:
    SaysTerminal() : StringReader("") {}
    std::optional<bool> terminal() const override { return true; }
  };
  EXPECT_TRUE(stdinTerminal(SaysTerminal()));
  // The reader's own answer wins over its handle: this one wraps the null device, which would
  // count as a terminal by itself, and still reads as none.
  class SaysNot : public base::FdReader {
   public:
    explicit SaysNot(int fd) : FdReader(fd) {}
    std::optional<bool> terminal() const override { return false; }
  };
  EXPECT_FALSE(stdinTerminal(SaysNot(null)));
  ::close(null);
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(NoteTest, SilentUnderJson) {
  RunHarness h;
  App app = newApp(h.options());
  app.note("request key abc");
  EXPECT_EQ(h.stderrText(), "velkin: request key abc\n");
  app.globals.json = true;
  app.note("again");
  EXPECT_EQ(h.stderrText(), "velkin: request key abc\n");
}

}  // namespace
}  // namespace velkin::cli
