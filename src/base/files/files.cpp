/*
 * Wraps the POSIX file calls so that failures come back as values holding the errno and a readable
 * text. The atomic write ties most of it together: it creates a randomly named file beside the
 * target, fills and flushes it, closes it, and then renames or links it into place before flushing
 * the folder. Errors are taken from errno, so each must be captured before another system call can
 * overwrite it. Descriptors are owned by handles, which close them on early returns.
 */
#include "base/files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/process/random.h"

namespace velkin::base {

namespace {

FileError errorOf(int errnum, std::string_view op, std::string_view path) {
  char buf[256];
  // The GNU strerror_r gives a pointer to the text, which need not be buf.
  const char* text = strerror_r(errnum, buf, sizeof buf);
  // An empty path leaves out the space as well, giving "close: ..." for a handle closed without a
  // name.
  std::string message(op);
  if (!path.empty()) {
    message += " ";
    message += path;
  }
  message += ": ";
  message += text;
  return FileError{errnum, std::move(message)};
}

FileType typeOf(mode_t mode) {
  if (S_ISREG(mode)) return FileType::Regular;
  if (S_ISDIR(mode)) return FileType::Directory;
  if (S_ISLNK(mode)) return FileType::Symlink;
  if (S_ISFIFO(mode)) return FileType::Fifo;
  return FileType::Other;
}

FileStatus statusOf(const struct stat& st) {
  FileStatus s;
  s.type = typeOf(st.st_mode);
  // The mask keeps setuid, setgid and sticky along with the nine rwx bits, and drops the file type
  // that st_mode also carries.
  s.permissions = st.st_mode & 07777;
  s.owner = st.st_uid;
  s.size = static_cast<int64_t>(st.st_size);
  s.modified = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(st.st_mtim.tv_sec) +
                                                                      std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
  s.device = st.st_dev;
  s.inode = st.st_ino;
  return s;
}

// Deletes a temporary file after a failure; the first failure is what the caller reports.
void discard(FileHandle& handle, const std::string& path) {
  (void)handle.close();  // the file goes anyway, and the failure before this one is the one reported
  ::unlink(path.c_str());
}

// Flushes a folder's entries, so that a rename or link into it survives a crash. Best effort.
void syncDir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Links the temporary file to the target, which fails when anything is there. Where the file system
// has no hard links, renames it without replacing (renameat2), and where that is not supported either,
// renames it when nothing is at the target. moved tells whether the temporary name is gone.
FileFailure placeWithoutReplacing(const std::string& tempPath, const std::string& target, bool& moved) {
  // After a link both names refer to the same file, so moved stays false and the caller still has
  // to unlink the temporary one.
  if (::link(tempPath.c_str(), target.c_str()) == 0) return std::nullopt;
  // Captured now, because renameat2 below sets errno anew. An existing target is the final answer;
  // other link failures lead on to the rename.
  FileError linkFailure = lastError("link", target);
  if (linkFailure.alreadyExists()) return linkFailure;
  if (::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    moved = true;
    return std::nullopt;
  }
  // These three codes mean that the kernel or the file system does not support the flag. Another
  // code, EEXIST among them, is a real failure and is reported.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return lastError("rename", target);
  struct stat st {};
  // lstat, not stat, so that a dangling symbolic link at the target counts as something there.
  if (::lstat(target.c_str(), &st) == 0) return errorOf(EEXIST, "link", target);
  if (::rename(tempPath.c_str(), target.c_str()) != 0) return lastError("rename", target);
  moved = true;
  return std::nullopt;
}

}  // namespace

bool FileError::notFound() const { return errnum == ENOENT; }
bool FileError::alreadyExists() const { return errnum == EEXIST; }
FaultPtr FileError::fault() const { return makeFault(FaultKind::Generic, message); }

FileError lastError(std::string_view op, std::string_view path) { return errorOf(errno, op, path); }

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  // Without this check, assigning a handle to itself would close its own descriptor.
  if (this != &other) {
    (void)close();  // a handle replaced unclosed has no one to tell; a caller that cares calls close()
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

// A handle dropped unclosed has no one to tell; a caller that cares calls close().
FileHandle::~FileHandle() { (void)close(); }

FileFailure FileHandle::close(std::string_view path) {
  if (fd_ < 0) return std::nullopt;
  // The member is cleared before the call, so a second close, or the destructor, finds -1 and does
  // nothing. Otherwise it could close an unrelated file that has since been given the same number.
  int fd = std::exchange(fd_, -1);
  // Linux releases the descriptor even when close fails, so it is never retried.
  if (::close(fd) != 0) return lastError("close", path);
  return std::nullopt;
}

FileResult<FileStatus> statPath(const std::string& path, bool followLinks) {
  struct stat st;
  int rc = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  if (rc != 0) return lastError(followLinks ? "stat" : "lstat", path);
  return statusOf(st);
}

FileResult<FileStatus> statHandle(int fd, std::string_view path) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return lastError("stat", path);
  return statusOf(st);
}

bool ownedAndPrivate(const FileStatus& status) {
  return status.owner == ::geteuid() && (status.permissions & (S_IWGRP | S_IWOTH)) == 0;
}

bool readableByOthers(const FileStatus& status) { return (status.permissions & (S_IRGRP | S_IROTH)) != 0; }

// Slashes are trimmed on both sides of the seam, but a lone "/" is kept: "a//" and "/b" give
// "a/b", "/" and "b" give "/b". An a without slashes at its end is used as it is.
std::string joinPath(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  while (!b.empty() && b.front() == '/') b.remove_prefix(1);
  std::string out(a);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  if (out != "/") out += '/';
  out += b;
  return out;
}

// Trailing slashes go first, then the last component, then the slashes before it. "/a/b/" becomes
// "/a/b" and then "/a"; in "a//b" the last slash is at 2, the loop backs up to 1, and "a" remains.
// An empty path gives ".".
std::string dirName(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  while (slash > 0 && path[slash - 1] == '/') slash--;
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

FileFailure makePrivateDir(const std::string& path) {
  if (path.empty()) return errorOf(ENOENT, "mkdir", path);
  // A link to a folder is accepted, since the status follows links. When the status fails for
  // whatever reason, the code goes on to mkdir, whose errno is then the one reported.
  if (auto st = statPath(path, true)) {
    if (st->type == FileType::Directory) return std::nullopt;
    return errorOf(ENOTDIR, "mkdir", path);
  }
  std::string parent = dirName(path);
  // Ends the recursion at the root or the current folder. For "a/b/c" the calls go down to "a",
  // whose parent is ".", and the folders are then made from the outside in.
  if (parent != path && parent != "." && parent != "/") {
    if (auto failure = makePrivateDir(parent)) return failure;
  }
  if (::mkdir(path.c_str(), 0700) != 0) {
    FileError error = lastError("mkdir", path);
    // Made by another process in the meantime, or a name like "a/." that resolves to a folder.
    if (auto st = statPath(path, true); st && st->type == FileType::Directory) return std::nullopt;
    return error;
  }
  return std::nullopt;
}

bool TempName::matches(std::string_view name) const {
  return name.size() >= prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix);
}

void sweepTempFiles(const std::string& dir, const TempName& name, std::chrono::system_clock::time_point now,
                    std::chrono::system_clock::duration olderThan) {
  auto names = listDir(dir);
  if (!names) return;
  for (const auto& entry : names.value()) {
    // The name is checked first, so files of other names cost no status call.
    if (!name.matches(entry)) continue;
    std::string path = joinPath(dir, entry);
    // The link itself is examined, so its type is Symlink and the entry is skipped, whatever it
    // points to.
    auto status = statPath(path, false);
    if (!status || status->type != FileType::Regular || status->owner != ::geteuid()) continue;
    // Strictly older: at a limit of 60 s a file aged exactly 60 s stays. A modification time in
    // the future gives a negative age and stays too.
    if (now - status->modified > olderThan) ::unlink(path.c_str());
  }
}

FileResult<TempFile> createTempFile(const std::string& dir, const TempName& name, mode_t mode) {
  for (int attempt = 0; attempt < 10000; attempt++) {
    std::string random = randomBase32(12);
    // An empty string is taken as a failure of the random source; going on would give each attempt
    // the same name.
    if (random.empty()) return errorOf(EIO, "random source for", dir);
    std::string path = joinPath(dir, name.prefix + random + name.suffix);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return TempFile{FileHandle(fd), std::move(path)};
    // Only a name collision is worth another draw. A missing folder or a lack of permission would
    // fail the same way 10,000 times.
    if (errno != EEXIST) return lastError("open", path);
  }
  // The text shows "*" in place of the random part, since no single name is to blame.
  return errorOf(EEXIST, "open", joinPath(dir, name.prefix + "*" + name.suffix));
}

FileFailure writeAll(int fd, std::string_view data, std::string_view path) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError("write", path);
    }
    // Moves past what was accepted: if write takes 4 of 10 bytes, the next call offers the
    // remaining 6.
    data.remove_prefix(static_cast<size_t>(n));
  }
  return std::nullopt;
}

FileFailure writeFileAtomically(const std::string& target, std::string_view data, const TempName& name,
                                mode_t mode, Placement placement, const WriteStepHook& hook) {
  // Without a hook each step succeeds; with one, a failure it returns is handled like that of the
  // real call.
  auto step = [&hook](std::string_view which) -> FileFailure { return hook ? hook(which) : std::nullopt; };
  // The temporary file must share the target's folder, because neither rename nor link works
  // across file systems.
  std::string dir = dirName(target);
  auto temp = createTempFile(dir, name, 0600);
  if (!temp) return temp.error();
  FileHandle& handle = temp->handle;
  const std::string& tempPath = temp->path;
  ::fchmod(handle.get(), mode);  // the umask may have narrowed the mode; a failure here changes nothing

  FileFailure failure = step("write");
  if (!failure) failure = writeAll(handle.get(), data, tempPath);
  if (!failure) {
    // The data has to be on disk before the new name is, or a crash could leave the target naming
    // a file with missing content.
    failure = step("sync");
    if (!failure && ::fsync(handle.get()) != 0) failure = lastError("sync", tempPath);
  }
  if (failure) {
    discard(handle, tempPath);
    return failure;
  }
  failure = step("close");
  // The handle is closed even when the hook has failed this step, and the earlier failure wins
  // over one from close.
  if (FileFailure closed = handle.close(tempPath); !failure) failure = closed;
  if (!failure) failure = step("place");
  bool moved = false;
  if (!failure) {
    if (placement == Placement::Replace) {
      if (::rename(tempPath.c_str(), target.c_str()) != 0) failure = lastError("rename", tempPath);
      moved = !failure;
    } else {
      failure = placeWithoutReplacing(tempPath, target, moved);
    }
  }
  // Covers two cases: a failure, where the temporary file is litter, and a successful link, where
  // only its extra name is left to remove.
  if (!moved) ::unlink(tempPath.c_str());
  if (!failure) syncDir(dir);
  return failure;
}

FileResult<FileHandle> openForReading(const std::string& path, bool followLinks) {
  // O_NONBLOCK lets a FIFO without a writer open at once, so that the type check below can refuse
  // it.
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) return lastError("open", path);
  FileHandle handle(fd);
  // Asks about the open descriptor, not the path, so the file checked is the very file that will
  // be read, even if the path is replaced meanwhile.
  auto st = statHandle(fd, path);
  if (!st) return st.error();
  if (st->type != FileType::Regular) {
    FileError error{EINVAL, "open " + path + ": not a regular file"};
    return error;
  }
  return handle;
}

FileResult<std::string> readAtMost(int fd, size_t limit, std::string_view path) {
  std::string out;
  char buf[16384];
  while (out.size() < limit) {
    // Never asks for more than is still allowed: a limit of 20000 reads up to 16384 bytes, then up
    // to 3616. A limit of 0 returns an empty string without a read.
    size_t want = std::min(sizeof buf, limit - out.size());
    ssize_t n = ::read(fd, buf, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError("read", path);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

FileFailure removeFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return lastError("remove", path);
  return std::nullopt;
}

FileResult<std::vector<std::string>> listDir(const std::string& path) {
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return lastError("open", path);
  std::vector<std::string> names;
  // readdir returns null both at the end and on an error, and only errno tells them apart, so it
  // is cleared before each call.
  errno = 0;
  while (struct dirent* entry = ::readdir(dir)) {
    std::string_view n = entry->d_name;
    if (n != "." && n != "..") names.emplace_back(n);
    errno = 0;
  }
  // Saved before closedir, which may change errno.
  int err = errno;
  ::closedir(dir);
  if (err != 0) return errorOf(err, "readdir", path);
  return names;
}

FileFailure touchFile(const std::string& path) {
  // Null times stand for the current time, and flag 0 makes the call follow links.
  if (::utimensat(AT_FDCWD, path.c_str(), nullptr, 0) != 0) return lastError("touch", path);
  return std::nullopt;
}

}  // namespace velkin::base
