/*
 * Checks the debug lines in a string writer: none when off, a fixed form when on, and whole lines
 * when threads share a logger. The last test covers the request id filter, which needs start-up to
 * have run.
 */
#include "cli/frame/debug_log.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <thread>

#include "startup/startup.h"

namespace velkin::cli {
namespace {

TEST(DebugLogTest, OffWritesNothing) {
  auto out = std::make_shared<base::StringWriter>();
  auto logger = newDebugLogger(out, false);
  event(base::Context::background(), *logger, "http.response", {{"http_status", json::Value::integer(200)}});
  EXPECT_EQ(out->str(), "");
}

TEST(DebugLogTest, OnlyAllowlistedAttributesInOrder) {
  auto out = std::make_shared<base::StringWriter>();
  auto logger = newDebugLogger(out, true);
  // "token" and "body" are not allowlisted, and "msg" tries to replace the message itself.
  event(base::Context::background(), *logger, "token.refresh",
        {{"token", json::Value("secret")},
         {"reference", json::Value("abc")},
         {"body", json::Value("{}")},
         {"attempt", json::Value::integer(2)},
         {"more", json::Value(true)},
         {"msg", json::Value("spoofed")}});
  std::string line = out->str();
  EXPECT_EQ(line.find("secret"), std::string::npos);
  EXPECT_EQ(line.find("spoofed"), std::string::npos);
  // The attributes keep the caller's order, not that of debugKeys: "attempt" comes before "more"
  // here, while the list has them the other way round.
  EXPECT_TRUE(RE2::FullMatch(
      line,
      R"(\{"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z","level":"INFO","msg":"token\.refresh",)"
      R"("event":"token\.refresh","reference":"abc","attempt":2,"more":true\}\n)"))
      << line;
}

TEST(DebugLogTest, LinesFromThreadsStayWhole) {
  auto out = std::make_shared<base::StringWriter>();
  auto logger = newDebugLogger(out, true);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i)
        event(base::Context::background(), *logger, "stream.page", {{"events", json::Value::integer(t)}});
    });
  for (auto& th : threads) th.join();
  std::string text = out->str();
  int lines = 0;
  // Takes the text apart at each line end. A torn line would fail to parse; 4 threads with 50
  // events each must give 200 lines.
  for (size_t start = 0, lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1, ++lines)
    EXPECT_TRUE(json::parse(text.substr(start, lf - start))) << text.substr(start, lf - start);
  EXPECT_EQ(lines, 200);
}

TEST(DebugLogTest, SafeRequestID) {
  // safeRequestID throws until its pattern has been built.
  startup::buildCatalogues();
  std::string good = "0123456789abcdef0123456789abcdef";
  EXPECT_EQ(safeRequestID(good), good);
  // Upper case, 31 and 33 digits, a trailing line end, hyphens and the empty text are all refused.
  for (const std::string& bad :
       {std::string("0123456789ABCDEF0123456789abcdef"), good.substr(1), good + "0", good + "\n",
        std::string("0f8c2a4e-1b2c-4d3e-8f90-a1b2c3d4e5f6"), std::string("")})
    EXPECT_EQ(safeRequestID(bad), "") << bad;
}

}  // namespace
}  // namespace velkin::cli
