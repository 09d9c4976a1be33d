// Test helpers for the MCP client: the SDK test server in tests/mcp-server run as a child process,
// and plain GET requests for what it recorded.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/http/socket_transport.h"
#include "base/http/http.h"
#include "base/json/json.h"

// Passed to posix_spawnp, so the child gets this process's environment.
extern char** environ;

namespace velkin::mcp::testing {

// VELKIN_SOURCE_DIR has to be defined as a string by the build.
inline std::string serverDir() { return std::string(VELKIN_SOURCE_DIR) + "/tests/mcp-server"; }

// `node server.mjs --port 0 ARGS...` in a test server's folder (tests/mcp-server unless named), node
// found on PATH; stopped by closing its standard input.
class SdkServer {
 public:
  explicit SdkServer(const std::vector<std::string>& args) : SdkServer(serverDir(), args) {}
  SdkServer(const std::string& dir, const std::vector<std::string>& args) {
    struct stat st {};
    // Looks for the installed package first, so that a missing install gives a message saying what
    // to run instead of a failing child.
    if (::stat((dir + "/node_modules/@modelcontextprotocol/sdk/package.json").c_str(), &st) != 0) {
      error_ = dir + "/node_modules is missing: run scripts/install-test-servers first";
      return;
    }
    int in[2], out[2];
    // Close-on-exec keeps the original pipe ends out of the child; the copies made by dup2 below
    // stay open. If the child inherited the write end of its own input, closing stdin_ would never
    // give it an end of file.
    if (::pipe2(in, O_CLOEXEC) != 0) {
      error_ = "pipe failed";
      return;
    }
    if (::pipe2(out, O_CLOEXEC) != 0) {
      ::close(in[0]);
      ::close(in[1]);
      error_ = "pipe failed";
      return;
    }
    std::vector<std::string> argv = {"node", dir + "/server.mjs", "--port", "0"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // These pointers refer into argv's strings, so argv must not change before the spawn.
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    int rc = posix_spawnp(&pid_, "node", &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // Stored before rc is checked, so the destructor closes both ends even when the spawn failed.
    stdin_ = in[1];
    stdout_ = out[0];
    if (rc != 0) {
      // Keeps the destructor from waiting for or killing a process that was never started.
      pid_ = -1;
      error_ = "cannot start node (is it on PATH?)";
      return;
    }
    std::string line;
    // The port may arrive in several reads, so text is gathered until the first line feed. On the
    // failures below pid_ stays set and the destructor still stops the child.
    while (line.find('\n') == std::string::npos) {
      pollfd p{stdout_, POLLIN, 0};
      // The 30 seconds apply to each wait, not to the whole start.
      if (::poll(&p, 1, 30000) <= 0) {
        error_ = "the test server printed no port";
        return;
      }
      char buf[256];
      ssize_t n = ::read(stdout_, buf, sizeof buf);
      if (n <= 0) {
        error_ = "the test server ended before printing its port";
        return;
      }
      line.append(buf, static_cast<size_t>(n));
    }
    port_ = std::stoi(line.substr(0, line.find('\n')));
  }

  ~SdkServer() {
    // Must come before the wait: the end of its input is what tells the server to stop.
    if (stdin_ >= 0) ::close(stdin_);
    if (pid_ > 0) {
      int status = 0;
      bool gone = false;
      // Polls for up to 500 times 10 ms, about 5 seconds. After that the child is killed, and the
      // blocking waitpid collects it so that no zombie remains.
      for (int i = 0; i < 500 && !gone; ++i) {
        gone = ::waitpid(pid_, &status, WNOHANG) == pid_;
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (!gone) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
      }
    }
    // Closed after the child is gone, so output written during its shutdown does not meet a closed
    // pipe.
    if (stdout_ >= 0) ::close(stdout_);
  }
  // A copy would close the same descriptors and wait for the same child a second time.
  SdkServer(const SdkServer&) = delete;
  SdkServer& operator=(const SdkServer&) = delete;

  // Empty once the server runs; else why it does not.
  const std::string& error() const { return error_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
  int port_ = 0;
  std::string error_;
};

inline http::Client testClient() { return http::Client(std::make_shared<http::SocketTransport>()); }

// The JSON that a GET of the URL answers; null when it fails.
inline json::Value getJson(const std::string& url) {
  http::Request request;
  request.url = url;
  auto result = testClient().send(std::move(request));
  // A failed transfer and any status but 200 both give null, which a caller cannot tell from a
  // JSON null in the answer.
  if (!result.ok() || result.response.status != 200) return nullptr;
  auto all = http::readAll(*result.response.body);
  auto parsed = json::parse(all.data);
  return parsed ? *parsed.value : json::Value();
}

}  // namespace velkin::mcp::testing
