// Test helper: starts the built program as a process.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace velkin::cli::testing {

// Starts a program (a path) with the words, the environment (NAME=value entries, nothing else) and
// the file actions; -1 when it could not start.
inline pid_t spawnProgram(const std::string& program, const std::vector<std::string>& words,
                          const std::vector<std::string>& env, const posix_spawn_file_actions_t* actions) {
  std::vector<std::string> argvText = {program};
  argvText.insert(argvText.end(), words.begin(), words.end());
  std::vector<std::string> envText = env;
  std::vector<char*> argv, envp;
  for (auto& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), actions, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

// The built velkin, as spawnProgram starts it.
inline pid_t spawnVelkin(const std::vector<std::string>& words, const std::vector<std::string>& env,
                         const posix_spawn_file_actions_t* actions) {
  return spawnProgram(VELKIN_BINARY, words, env, actions);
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

// A started program: standard input /dev/null, standard output and error on pipes.
struct startedVelkin {
  pid_t pid = -1;
  int out = -1;
  int err = -1;
};

// What a program printed, and its exit code (128 and the signal when one ended it).
struct finishedVelkin {
  int exit = -1;
  std::string out;
  std::string err;
  bool ended = false;  // false: it was still running at the limit and was killed
};

inline startedVelkin startProgram(const std::string& program, const std::vector<std::string>& words,
                                  const std::vector<std::string>& env) {
  startedVelkin p;
  int outPipe[2], errPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0) return p;
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    ::close(outPipe[0]);
    ::close(outPipe[1]);
    return p;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  p.pid = spawnProgram(program, words, env, &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  p.out = outPipe[0];
  p.err = errPipe[0];
  return p;
}

inline startedVelkin startVelkin(const std::vector<std::string>& words, const std::vector<std::string>& env) {
  return startProgram(VELKIN_BINARY, words, env);
}

// Reads both outputs until the program ends; past the limit it is killed.
inline finishedVelkin finishVelkin(startedVelkin& p, std::chrono::milliseconds limit) {
  finishedVelkin f;
  if (p.pid <= 0) return f;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool killed = false;
  std::string* into[2] = {&f.out, &f.err};
  int* fds[2] = {&p.out, &p.err};
  while (p.out >= 0 || p.err >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 && !killed) {
      ::kill(p.pid, SIGKILL);
      killed = true;
    }
    if (killed && left.count() < -5000) break;  // a pipe held open by something else
    pollfd polls[2] = {{p.out, POLLIN, 0}, {p.err, POLLIN, 0}};
    ::poll(polls, 2, killed ? 1000 : static_cast<int>(std::max<long long>(1, left.count())));
    for (int i = 0; i < 2; ++i) {
      if (*fds[i] < 0 || !(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t n = ::read(*fds[i], buf, sizeof buf);
      if (n > 0) {
        into[i]->append(buf, static_cast<size_t>(n));
      } else {
        ::close(*fds[i]);
        *fds[i] = -1;
      }
    }
  }
  for (int* fd : fds)
    if (*fd >= 0) {
      ::close(*fd);
      *fd = -1;
    }
  f.exit = waitForExit(p.pid);
  f.ended = !killed;
  p.pid = -1;
  return f;
}

}  // namespace velkin::cli::testing
