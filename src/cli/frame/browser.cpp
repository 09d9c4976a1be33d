/*
 * Starts a launcher program and judges whether it opened the address. launchOpener spawns the
 * process and leaves waiting for its end to a detached thread, which reports through a promise;
 * the caller watches the future only up to its time limit. openBrowser is the same call with a
 * fixed launcher, while browserUnavailable decides from the environment alone.
 */
#include "cli/frame/browser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

extern char** environ;

namespace velkin::cli {

base::FaultPtr launchOpener(const std::vector<std::string>& launcher, const std::string& address,
                            std::chrono::milliseconds wait) {
  if (launcher.empty()) return base::makeFault(base::FaultKind::Generic, "no browser launcher");
  std::vector<std::string> words = launcher;
  // The address is an argument of its own and no shell is added here, so characters such as & need
  // no quoting.
  words.push_back(address);
  std::vector<char*> argv;
  // argv points into the strings of words, so words must not change from here until the spawn.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = -1;
  // posix_spawnp returns the error number, hence strerror(rc) and not errno.
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0)
    return base::makeFault(base::FaultKind::Generic, "cannot start " + launcher[0] + ": " + std::strerror(rc));

  // A task waits for the launcher and hands its outcome over through a one-slot queue; the task
  // outlives the wait when the launcher runs on.
  auto outcome = std::make_shared<std::promise<base::FaultPtr>>();
  std::future<base::FaultPtr> result = outcome->get_future();
  // The thread holds its own share of the promise, so set_value still has a target after the
  // caller has given up waiting.
  std::thread([pid, outcome, name = launcher[0]] {
    int status = 0;
    pid_t got;
    // A signal can interrupt the wait, which then starts again; this wait also reaps the child.
    do got = ::waitpid(pid, &status, 0);
    while (got < 0 && errno == EINTR);
    base::FaultPtr fault;
    if (got < 0)
      fault = base::makeFault(base::FaultKind::Generic, "cannot wait for " + name);
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      fault = base::makeFault(base::FaultKind::Generic, name + " failed");
    outcome->set_value(fault);
  }).detach();
  if (result.wait_for(wait) != std::future_status::ready) return nullptr;
  return result.get();
}

base::FaultPtr openBrowser(const std::string& address) { return launchOpener({"xdg-open"}, address); }

bool browserUnavailable(const EnvLookup& env) {
  if (!env("SSH_TTY").empty()) return true;
  return env("DISPLAY").empty() && env("WAYLAND_DISPLAY").empty();
}

}  // namespace velkin::cli
