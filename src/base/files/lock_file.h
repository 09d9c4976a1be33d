// Exclusion between processes through a lock file created exclusively. The file holds the holder's
// random token; a lock whose file is older than the stale age is taken to belong to a process that
// died and is broken, one breaker at a time, under a ".break" side file. Anything but a regular file
// at the lock path (a link, a folder) is no holder's and is broken the same way: a link is deleted,
// never what it points to, and a folder only when it is empty.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "base/process/context.h"
#include "base/fault/fault.h"

namespace velkin::base {

struct LockSettings {
  using WallClock = std::chrono::system_clock;
  using Monotonic = std::chrono::steady_clock;

  // More than this since a lock file's (or a break file's) modification makes it stale.
  WallClock::duration staleAge = std::chrono::seconds(120);
  // The pause between attempts.
  Monotonic::duration pollInterval = std::chrono::milliseconds(20);
  // The time compared with file modification times; the system clock when empty.
  std::function<WallClock::time_point()> wallNow;
  // The time the wait is measured by; the steady clock when empty.
  std::function<Monotonic::time_point()> monotonicNow;
};

// A lock that this process holds. Releasing (also on destruction) deletes the lock file only while it
// still holds this holder's token, so a holder whose lock was broken as stale never deletes the lock
// of the process that took it next.
class HeldLock {
 public:
  HeldLock(std::string path, std::string token) : path_(std::move(path)), token_(std::move(token)) {}
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  ~HeldLock() { release(); }

  const std::string& path() const { return path_; }
  const std::string& token() const { return token_; }

  // Whether the lock file still holds our token.
  bool stillHeld() const;
  // Renews the lock file's modification time, so that a holder that keeps the lock for long is not
  // taken for dead. False when the lock file no longer holds our token (it was broken) or the
  // renewal failed.
  [[nodiscard]] bool touch() const;
  // Deletes the lock file when it still holds our token; later calls do nothing.
  void release();

 private:
  std::string path_;
  std::string token_;
  bool released_ = false;
};

struct [[nodiscard]] LockOutcome {
  enum class Status {
    Taken,   // lock holds the held lock
    Busy,    // another holder kept it past the wait
    Failed,  // fault: the context ended, or the file system failed
  };
  Status status = Status::Failed;
  std::unique_ptr<HeldLock> lock;
  FaultPtr fault;
};

// Takes the lock file at path, attempting again every poll interval until wait has passed (a wait of
// zero or less makes exactly one attempt, with at most one break of a stale lock). A failure to create
// the file other than "it exists" is given at once; so is the context's fault when it ends while
// waiting.
LockOutcome lockFileExclusive(const Context& ctx, const std::string& path,
                              std::chrono::steady_clock::duration wait, const LockSettings& settings = {});

// Something stands at path (not following links) and it is no regular file, or it was last modified
// more than staleAge before now.
bool staleLockFile(const std::string& path, const LockSettings& settings = {});

// The suffix of a lock's break file.
inline constexpr const char* breakSuffix = ".break";

}  // namespace velkin::base
