// Runs the built program as a process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <regex>
#include <string>
#include <vector>

#include "base/files/temp_dir_testing.h"
#include "base/http/tls_test_server.h"
#include "build_config.h"
#include "cli/connection/credentials.h"
#include "cli/testing/fake_mcp_testing.h"
#include "cli/testing/spawn_testing.h"

namespace velkin::cli {
namespace {

using testing::Reply;
using testing::TestRequest;

// Starts the built program as a child process with a controlled environment and judges it by its
// exit status, stdout and stderr. runBinary wires the streams, spawns, drains both pipes and only
// then waits, and the result lands in an Outcome. The network tests first bring up a fake MCP
// server and a proxy in this process, pass their addresses through environment variables, and
// afterwards compare what the servers recorded with what the program printed. The servers
// therefore have to live until the run has ended.
struct Outcome {
  // Stays -1 when no process was started, so a test that expects a real exit status fails.
  int exit = -1;
  std::string out;
  std::string err;
};

// Runs the program with the words and a small environment; stdoutPath empty captures stdout.
// stdoutFd, when not -1, is given to the program as its stdout.
Outcome runBinary(const std::vector<std::string>& words, const std::string& stdoutPath = "",
                  std::vector<std::string> env = {}, int stdoutFd = -1) {
  // env is a by-value copy, so the caller's list stays as it was. The home directory does not
  // exist, which keeps files of the person running the tests out of the result.
  env.push_back("HOME=/nonexistent");
  int outPipe[2], errPipe[2];
  if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Stdin is at its end from the start, so a read ends at once and cannot wait for a terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // A given descriptor wins over a path, and the pipe is used only when neither is set. In the
  // other two cases nothing is written to outPipe and out ends up empty.
  if (stdoutFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
  else if (stdoutPath.empty())
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  // The child must not hold the read ends: a pipe with a reader left never reports EPIPE to its
  // writer.
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);

  pid_t pid = testing::spawnVelkin(words, env, &actions);
  int rc = pid > 0 ? 0 : -1;
  // After the spawn the parent also gives up its own write ends. A reader sees the end of a pipe
  // only when every write end is closed, so readToEnd would hang if they stayed open here.
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  Outcome o;
  if (rc != 0) return o;
  // Output is drained before the wait, because a child that fills the pipe blocks in its write and
  // would never exit.
  o.out = testing::readToEnd(outPipe[0]);
  o.err = testing::readToEnd(errPipe[0]);
  o.exit = testing::waitForExit(pid);
  return o;
}

TEST(BinaryTest, VersionOnAPipeIsCompact) {
  Outcome o = runBinary({"version"});
  EXPECT_EQ(o.exit, 0);
  // The whole line is compared, which pins the key order, the lack of spaces and the one newline
  // at the end. Values that vary by build come from the build constants.
  EXPECT_EQ(o.out, std::string(R"({"version":")") + build::version + R"(","result_types":"0.60.0","default_endpoint":")" +
                       build::defaultEndpoint + R"(","client_id":")" + build::clientID + R"(","issuer":")" +
                       build::issuer + "\"}\n");
  EXPECT_EQ(o.err, "");
}

TEST(BinaryTest, VersionToAFullDeviceIsOutputFailed) {
  // /dev/full opens normally and fails each write with ENOSPC, so the error arises while writing
  // and not while opening.
  Outcome o = runBinary({"version"}, "/dev/full");
  EXPECT_EQ(o.exit, 9);
  EXPECT_EQ(o.err,
            R"({"code":"output_failed","reason":"output_failed","message":"cannot write the result to stdout","data":{}})"
            "\n");
}

TEST(BinaryTest, NoWordsAndRetiredVariables) {
  Outcome none = runBinary({});
  EXPECT_EQ(none.exit, 2);
  EXPECT_EQ(none.err, R"({"code":"usage","reason":"usage","message":"missing command; run velkin help","data":{}})" "\n");

  // A retired variable stops even a command as simple as version, before anything reaches stdout.
  Outcome retired = runBinary({"version"}, "", {"PELGRA_DEBUG=1"});
  EXPECT_EQ(retired.exit, 2);
  EXPECT_EQ(retired.out, "");
  EXPECT_NE(retired.err.find("PELGRA_DEBUG is no longer read; set VELKIN_DEBUG"), std::string::npos);
}

TEST(BinaryTest, AClosedStdoutIsAFailureNotASignal) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  // Nobody can read the pipe, so the write fails with EPIPE.
  Outcome o = runBinary({"version"}, "", {}, fds[1]);
  ::close(fds[1]);
  // The default action of SIGPIPE would end the process before it could report; exit 9 with a
  // message shows that it handled the failed write itself.
  EXPECT_EQ(o.exit, 9);
  EXPECT_NE(o.err.find("output_failed"), std::string::npos);
}

// The program trusts what SSL_CERT_FILE names and goes through the proxy of HTTPS_PROXY to an
// endpoint whose name only the proxy reaches (the test proxy connects to this machine whatever the
// name).
TEST(BinaryTest, TrustsSslCertFileAndGoesThroughHttpsProxy) {
  http::testing::TestPki pki({"svc.test", "127.0.0.1"});
  testing::fakeMcpServer mcp([](const TestRequest& r, Reply& reply) { testing::sendToolResult(reply, r, R"({"ok":1})"); });
  // The port is the text after the last colon. stoi stops at the first character that is no digit,
  // so "4242/mcp" gives 4242.
  http::testing::TlsFront front(std::stoi(mcp.endpoint().substr(mcp.endpoint().rfind(':') + 1)), pki.certFile, pki.keyFile);
  http::testing::TestProxy proxy;
  const std::vector<std::string> base = {"VELKIN_ACCESS_TOKEN=t", "VELKIN_CONFIG_DIR=/nonexistent",
                                         "VELKIN_NO_UPDATE_NOTICE=1"};
  const std::vector<std::string> words = {"tool", "list_tasks"};

  // First the control run without SSL_CERT_FILE: its refusal shows that the later success depends
  // on that variable.
  auto env = base;
  env.push_back("VELKIN_ENDPOINT=" + front.url("/mcp"));
  auto unknown = runBinary(words, "", env);
  EXPECT_EQ(unknown.exit, 7) << unknown.err;
  EXPECT_NE(unknown.err.find("TLS failed: the endpoint's certificate is not trusted"), std::string::npos) << unknown.err;

  // Starting again from base drops the first endpoint, so the list never holds VELKIN_ENDPOINT
  // twice.
  env = base;
  env.push_back("VELKIN_ENDPOINT=https://svc.test:" + std::to_string(front.port()) + "/mcp");
  env.push_back("SSL_CERT_FILE=" + pki.caFile);
  env.push_back("HTTPS_PROXY=" + proxy.url());
  auto proxied = runBinary(words, "", env);
  EXPECT_EQ(proxied.exit, 0) << proxied.err;
  EXPECT_EQ(proxied.out, "{\"ok\":1}\n");
  // Fatal on purpose, since the next line indexes the first entry. The CONNECT line must carry the
  // name and not an address.
  ASSERT_EQ(proxy.asked().size(), 1u);
  EXPECT_EQ(proxy.asked()[0], "CONNECT svc.test:" + std::to_string(front.port()) + " HTTP/1.1");
  // The run that failed in TLS made no call, so the single one belongs to the proxied run.
  EXPECT_EQ(mcp.calls(), 1);
}

// Whatever variable names a proxy, in either spelling, a loopback endpoint is reached directly:
// the proxy sees nothing, neither the address nor the token.
TEST(BinaryTest, ALoopbackEndpointIsNeverProxied) {
  testing::fakeMcpServer mcp([](const TestRequest& r, Reply& reply) { testing::sendToolResult(reply, r, R"({"ok":1})"); });
  http::testing::TestProxy proxy;
  const std::string byName = std::regex_replace(mcp.endpoint(), std::regex("127\\.0\\.0\\.1"), "localhost");
  int runs = 0;
  // Six variables times two spellings of the endpoint make 12 runs.
  for (const char* variable : {"HTTP_PROXY", "http_proxy", "ALL_PROXY", "all_proxy", "HTTPS_PROXY", "https_proxy"}) {
    for (const std::string& endpoint : {mcp.endpoint(), byName}) {
      SCOPED_TRACE(std::string(variable) + " " + endpoint);
      auto o = runBinary({"tool", "list_tasks"}, "",
                         {"VELKIN_ENDPOINT=" + endpoint, "VELKIN_ACCESS_TOKEN=secret-token",
                          std::string(variable) + "=" + proxy.url(), "VELKIN_CONFIG_DIR=/nonexistent",
                          "VELKIN_NO_UPDATE_NOTICE=1"});
      EXPECT_EQ(o.exit, 0) << o.err;
      EXPECT_EQ(o.out, "{\"ok\":1}\n");
      ++runs;
    }
  }
  // The streamed part is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(proxy.asked().empty()) << proxy.asked().front();
  EXPECT_EQ(mcp.calls(), runs);
  for (const std::string& a : mcp.authorizations()) EXPECT_EQ(a, "Bearer secret-token");
}

// A saved sign-in about to expire is refreshed at a loopback token endpoint directly: the refresh
// token in the request's body never passes the proxy.
TEST(BinaryTest, ARefreshAtALoopbackTokenEndpointIsNeverProxied) {
  // Atomic because the server's handler may count on another thread than the one running the test.
  std::atomic<int> refreshes{0};
  testing::fakeMcpServer mcp([&](const TestRequest& r, Reply& reply) {
    // One fake server plays both parts: /token answers the refresh, and other targets get a tool
    // result.
    if (r.target == "/token") {
      ++refreshes;
      reply.send(200, {{"Content-Type", "application/json"}},
                 R"({"access_token":"rotated","token_type":"Bearer","expires_in":3600})");
      return;
    }
    testing::sendToolResult(reply, r, R"({"ok":1})");
  });
  http::testing::TestProxy proxy;
  base::testing::TempDir dir;
  for (const char* variable : {"HTTP_PROXY", "http_proxy", "ALL_PROXY", "all_proxy"}) {
    SCOPED_TRACE(variable);
    // Saved anew in each pass: the run before may have stored the rotated token, good for 3600
    // seconds, and then no refresh would be due. save yields a true value on error.
    ASSERT_FALSE(store(dir.path()).save(testing::expiringSignIn(mcp)));
    auto o = runBinary({"tool", "list_tasks"}, "",
                       {"VELKIN_ENDPOINT=" + mcp.endpoint(), "VELKIN_CONFIG_DIR=" + dir.path(),
                        std::string(variable) + "=" + proxy.url(), "VELKIN_NO_UPDATE_NOTICE=1"});
    EXPECT_EQ(o.exit, 0) << o.err;
  }
  // One refresh for each of the four variables.
  EXPECT_EQ(refreshes.load(), 4);
  EXPECT_TRUE(proxy.asked().empty()) << proxy.asked().front();
}

}  // namespace
}  // namespace velkin::cli
