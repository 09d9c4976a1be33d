#include "base/files/lock_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/files/files.h"
#include "base/process/random.h"

namespace velkin::base {

namespace {

constexpr size_t tokenLength = 26;

LockSettings::WallClock::time_point wallNow(const LockSettings& settings) {
  return settings.wallNow ? settings.wallNow() : LockSettings::WallClock::now();
}

LockSettings::Monotonic::time_point monotonicNow(const LockSettings& settings) {
  return settings.monotonicNow ? settings.monotonicNow() : LockSettings::Monotonic::now();
}

bool staleStatus(const FileStatus& status, const LockSettings& settings) {
  return wallNow(settings) - status.modified > settings.staleAge;
}

// Creates path exclusively for writing, never through a symbolic link; -1 with errno on failure.
int createExclusive(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// Removes a break file that a breaker which died left behind. The file is first moved aside, and
// deleted only when what was moved is the stale file that was examined; a break file created anew
// in the meantime is put back. True when the stale break file is gone.
bool clearStaleBreak(const std::string& breakPath, const LockSettings& settings) {
  auto before = statPath(breakPath, false);
  if (!before || !staleStatus(before.value(), settings)) return false;
  std::string suffix = randomBase32(12);
  if (suffix.empty()) return false;
  std::string aside = breakPath + "." + suffix;
  if (::rename(breakPath.c_str(), aside.c_str()) != 0) return false;
  auto moved = statPath(aside, false);
  bool same = moved && moved->device == before->device && moved->inode == before->inode;
  if (!same) ::link(aside.c_str(), breakPath.c_str());  // fails harmlessly when a newer one exists
  ::unlink(aside.c_str());
  return same;
}

// Breaks the stale lock at path under its break file. True when a new attempt is due at once: the
// lock is no longer stale (it was taken anew or is gone), its stale file was deleted, or a break
// file left by a dead breaker was cleared.
bool breakStaleLock(const std::string& path, const LockSettings& settings) {
  std::string breakPath = path + breakSuffix;
  int fd = createExclusive(breakPath);
  if (fd < 0) return errno == EEXIST && clearStaleBreak(breakPath, settings);
  ::close(fd);
  bool due = !staleLockFile(path, settings) || ::unlink(path.c_str()) == 0;
  ::unlink(breakPath.c_str());
  return due;
}

// Writes a new token into the lock file just created; on failure the lock file is deleted.
LockOutcome hold(int fd, const std::string& path) {
  FileHandle handle(fd);
  LockOutcome out;
  std::string token = randomBase32(tokenLength);
  FileFailure failure;
  if (token.empty()) failure = FileError{EIO, "write " + path + ": the random source failed"};
  if (!failure) failure = writeAll(handle.get(), token, path);
  if (FileFailure closed = handle.close(path); !failure) failure = closed;
  if (failure) {
    ::unlink(path.c_str());
    out.fault = failure->fault();
    return out;
  }
  out.status = LockOutcome::Status::Taken;
  out.lock = std::make_unique<HeldLock>(path, std::move(token));
  return out;
}

}  // namespace

bool staleLockFile(const std::string& path, const LockSettings& settings) {
  auto status = statPath(path, true);
  return status && staleStatus(status.value(), settings);
}

LockOutcome lockFileExclusive(const Context& ctx, const std::string& path,
                              std::chrono::steady_clock::duration wait, const LockSettings& settings) {
  const bool once = wait <= std::chrono::steady_clock::duration::zero();
  const auto deadline = once ? LockSettings::Monotonic::time_point() : monotonicNow(settings) + wait;
  for (;;) {
    int fd = createExclusive(path);
    if (fd >= 0) return hold(fd, path);
    if (errno != EEXIST) {
      LockOutcome out;
      out.fault = lastError("open", path).fault();
      return out;
    }
    if (staleLockFile(path, settings) && breakStaleLock(path, settings)) continue;
    if (once || monotonicNow(settings) > deadline) {
      LockOutcome out;
      out.status = LockOutcome::Status::Busy;
      return out;
    }
    if (ctx.sleepFor(settings.pollInterval)) {
      LockOutcome out;
      out.fault = ctx.err();
      return out;
    }
  }
}

bool HeldLock::stillHeld() const {
  auto file = openForReading(path_, false);
  if (!file) return false;
  auto content = readAtMost(file->get(), token_.size() + 1, path_);
  return content && content.value() == token_;
}

bool HeldLock::touch() const { return stillHeld() && !touchFile(path_); }

void HeldLock::release() {
  if (released_) return;
  released_ = true;
  if (stillHeld()) ::unlink(path_.c_str());
}

}  // namespace velkin::base
