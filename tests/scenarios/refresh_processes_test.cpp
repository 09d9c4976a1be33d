// Many velkin processes with a saved token about to expire: one refresh among them, all succeed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

#include "base/files/temp_dir_testing.h"
#include "cli/connection/credentials.h"
#include "cli/testing/fake_mcp_testing.h"
#include "cli/testing/spawn_testing.h"

namespace velkin::cli {
namespace {

struct child {
  pid_t pid = -1;
  int errFd = -1;
};

// Starts one velkin process with stdin and stdout on /dev/null and its stderr on a pipe. The
// parent closes its own write end straight after the spawn, because a reader sees the end of a
// pipe only when no writer is left. A failed pipe or spawn gives the default child, whose pid of
// -1 the test's ASSERT_GT catches.
child start(const std::vector<std::string>& words, const std::vector<std::string>& env) {
  int errPipe[2];
  // O_CLOEXEC keeps both original descriptors out of every spawned program; the copy that adddup2
  // puts on descriptor 2 does not carry the flag, so stderr survives the exec.
  if (::pipe2(errPipe, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  child c;
  c.pid = testing::spawnVelkin(words, env, &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(errPipe[1]);
  if (c.pid <= 0) {
    ::close(errPipe[0]);
    return {};
  }
  c.errFd = errPipe[0];
  return c;
}

TEST(RefreshProcesses, SixteenProcessesRefreshOnce) {
  // Atomic because the server answers while the test's own thread is blocked reading from the
  // children.
  std::atomic<int> refreshes{0};
  testing::fakeMcpServer server([&](const testing::TestRequest& r, testing::Reply& reply) {
    if (r.target == "/token") {
      ++refreshes;
      reply.send(200, {{"Content-Type", "application/json"}},
                 R"({"access_token":"rotated-access","token_type":"Bearer","refresh_token":"rotated-refresh",)"
                 R"("expires_in":3600})");
      return;
    }
    testing::sendToolResult(reply, r, R"({"ok":true})");
  });

  base::testing::TempDir dir;
  credentials saved = testing::expiringSignIn(server);
  ASSERT_FALSE(store(dir.path()).save(saved));

  const std::vector<std::string> env = {"HOME=/nonexistent", "VELKIN_CONFIG_DIR=" + dir.path(),
                                        "VELKIN_ENDPOINT=" + server.endpoint(), "VELKIN_NO_UPDATE_NOTICE=1"};
  std::vector<child> children;
  // All sixteen are started before the first is waited for. Starting and waiting in one loop would
  // run them one after another, and a count of one refresh would say nothing about processes that
  // race.
  for (int i = 0; i < 16; ++i) children.push_back(start({"--debug", "tool", "echo"}, env));
  for (auto& c : children) {
    ASSERT_GT(c.pid, 0);
    // The pipe is drained before the wait: a child blocked on a full stderr pipe would never exit.
    std::string err = testing::readToEnd(c.errFd);
    EXPECT_EQ(testing::waitForExit(c.pid), 0) << err;
    for (const char* secret : {"expiring-access", "saved-refresh", "rotated-access", "rotated-refresh"})
      EXPECT_EQ(err.find(secret), std::string::npos) << "a token in a debug line: " << err;
  }
  EXPECT_EQ(refreshes.load(), 1);

  auto now = store(dir.path()).read(true);
  // The streamed message is evaluated only when the assertion fails, so std::get<Error> is not
  // reached while the variant holds credentials.
  ASSERT_TRUE(std::holds_alternative<credentials>(now)) << std::get<Error>(now).message;
  EXPECT_EQ(std::get<credentials>(now).AccessToken, "rotated-access");
  EXPECT_EQ(std::get<credentials>(now).RefreshToken, "rotated-refresh");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "credentials.json").c_str(), &st), 0);
  // The mask drops the file type bits, leaving the permissions: read and write for the owner
  // alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  for (const std::string& auth : server.authorizations())
    EXPECT_EQ(auth, "Bearer rotated-access") << "every request carries the rotated token";
}

}  // namespace
}  // namespace velkin::cli
