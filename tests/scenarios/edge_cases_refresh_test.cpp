// Whole runs with a saved sign-in about to expire: what a refresh that cannot be saved does, and
// what the debug lines of a refresh show.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>

#include "base/files/temp_dir_testing.h"
#include "cli/testing/connection_testing.h"
#include "cli/connection/credentials.h"
#include "cli/testing/fake_mcp_testing.h"

namespace velkin::cli {
namespace {

using testing::Reply;
using testing::TestRequest;

using testing::expiringSignIn;

// Runs a command with a saved sign-in that is about to expire, so a refresh at /token comes before
// the tool call. One fake server plays both parts: its handler answers /token with the pair below
// and other requests with a tool result. The tests cover a refresh that succeeds but cannot be
// saved, and a debug run whose output must show no token, old or new.
const char* rotated =
    R"({"access_token":"rotated-access","token_type":"Bearer","refresh_token":"rotated-refresh","expires_in":3600})";

TEST(EdgeCasesRefresh, ARefreshThatCannotBeSavedFailsWithoutTheOldToken) {
  base::testing::TempDir dir;
  // A folder inside the temporary one, so the handler can rename it without touching the root that
  // TempDir owns.
  const std::string folder = dir / "cfg";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string moved = dir / "moved";
  testing::fakeMcpServer server([&](const TestRequest& r, Reply& reply) {
    if (r.target == "/token") {
      // The folder goes away while the refresh is under way; a file stands in its place.
      EXPECT_EQ(std::rename(folder.c_str(), moved.c_str()), 0);
      base::testing::writeText(folder, "not a folder");
      // The refresh itself succeeds; only saving its result can fail, which is the case under
      // test.
      reply.send(200, {{"Content-Type", "application/json"}}, rotated);
      return;
    }
    testing::sendToolResult(reply, r, R"({"ok":true})");
  });
  ASSERT_FALSE(store(folder).save(expiringSignIn(server)));
  // No VELKIN_ACCESS_TOKEN is set, so the run has to use the saved sign-in.
  auto r = testing::runVelkin({"tool", "list_tasks"}, {{"VELKIN_ENDPOINT", server.endpoint()},
                                                        {"VELKIN_CONFIG_DIR", folder}});
  EXPECT_EQ(r.exit, 1) << r.err;
  EXPECT_EQ(r.text("code"), "credentials_write_failed");
  EXPECT_EQ(r.text("message"), "the session was refreshed but could not be saved; run velkin login");
  EXPECT_EQ(server.calls(), 0) << "no tool call, with the old token or the new one";
  EXPECT_EQ(r.out, "");
}

TEST(EdgeCasesRefresh, DebugLinesOfARefreshedRunHoldNoToken) {
  base::testing::TempDir dir;
  // Atomic because the handler may run on another thread than the test that reads the count.
  std::atomic<int> refreshes{0};
  testing::fakeMcpServer server([&](const TestRequest& r, Reply& reply) {
    if (r.target == "/token") {
      ++refreshes;
      reply.send(200, {{"Content-Type", "application/json"}}, rotated);
      return;
    }
    testing::sendToolResult(reply, r, R"({"ok":true})");
  });
  ASSERT_FALSE(store(dir.path()).save(expiringSignIn(server)));
  auto r = testing::runVelkin({"--debug", "tool", "list_tasks"},
                              {{"VELKIN_ENDPOINT", server.endpoint()}, {"VELKIN_CONFIG_DIR", dir.path()}});
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(refreshes.load(), 1);
  // Proves that the refresh was logged at all; without this line the search for secrets could pass
  // on output that says nothing about it.
  EXPECT_NE(r.err.find("token.refresh"), std::string::npos) << r.err;
  for (const char* secret : {"expiring-access", "saved-refresh", "rotated-access", "rotated-refresh"})
    EXPECT_EQ(r.err.find(secret), std::string::npos) << secret << " shows in: " << r.err;
  EXPECT_EQ(server.authorizations().front(), "Bearer rotated-access");
  auto now = store(dir.path()).read(true);
  ASSERT_TRUE(std::holds_alternative<credentials>(now));
  // The rotated refresh token must replace the saved one on disk, not just serve this run.
  EXPECT_EQ(std::get<credentials>(now).RefreshToken, "rotated-refresh");
}

}  // namespace
}  // namespace velkin::cli
