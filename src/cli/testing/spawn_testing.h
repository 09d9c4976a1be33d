// Test helper: starts the built program as a process.
#pragma once

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace velkin::cli::testing {

// Starts the program with the words, the environment (NAME=value entries, nothing else) and the file
// actions; -1 when it could not start.
inline pid_t spawnVelkin(const std::vector<std::string>& words, const std::vector<std::string>& env,
                         const posix_spawn_file_actions_t* actions) {
  std::vector<std::string> argvText = {VELKIN_BINARY};
  argvText.insert(argvText.end(), words.begin(), words.end());
  std::vector<std::string> envText = env;
  std::vector<char*> argv, envp;
  for (auto& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, VELKIN_BINARY, actions, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

// Everything left to read on fd, which is then closed.
inline std::string readToEnd(int fd) {
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

// Waits for the process: its exit code, or 128 and the signal that ended it.
inline int waitForExit(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace velkin::cli::testing
