// The file system as this program uses it: private folders, files created exclusively under random
// names, whole-file writes moved into place by rename or link, status queries and bounded reads.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fault/fault.h"

namespace velkin::base {

// A failed system call: its errno and a text such as "open /a/b: No such file or directory".
struct FileError {
  int errnum = 0;
  std::string message;

  bool notFound() const;
  bool alreadyExists() const;
  [[nodiscard]] FaultPtr fault() const;  // a Generic fault with the message
};

// Failure or none; a caller that drops one unread is refused by the compiler.
class [[nodiscard]] FileFailure : public std::optional<FileError> {
 public:
  using std::optional<FileError>::optional;
  FileFailure(std::optional<FileError> failure) : std::optional<FileError>(std::move(failure)) {}
};

// A value or the failure that kept it from being had.
template <class T>
class [[nodiscard]] FileResult {
 public:
  FileResult(T value) : value_(std::move(value)) {}
  FileResult(FileError error) : error_(std::move(error)) {}

  explicit operator bool() const { return value_.has_value(); }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  const FileError& error() const { return error_; }

 private:
  std::optional<T> value_;
  FileError error_;
};

// The errno of the last failed call with "op path: " and its text.
FileError lastError(std::string_view op, std::string_view path);

// An open file descriptor, closed when dropped.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and reports the failure of close(2); the path names the file in the text.
  FileFailure close(std::string_view path = {});

 private:
  int fd_ = -1;
};

enum class FileType { Regular, Directory, Symlink, Fifo, Other };

struct FileStatus {
  FileType type = FileType::Other;
  mode_t permissions = 0;  // the permission bits (07777)
  uid_t owner = 0;
  int64_t size = 0;
  std::chrono::system_clock::time_point modified;
  dev_t device = 0;
  ino_t inode = 0;
};

// Status of a path, following a final symbolic link (stat) or not (lstat).
FileResult<FileStatus> statPath(const std::string& path, bool followLinks);
FileResult<FileStatus> statHandle(int fd, std::string_view path = {});

// Owned by the effective user, and neither group nor others may write it.
bool ownedAndPrivate(const FileStatus& status);
// Group or others may read it.
bool readableByOthers(const FileStatus& status);

// a/b with exactly one slash between them; b alone when a is empty.
std::string joinPath(std::string_view a, std::string_view b);
// The folder part of a path ("." when it has none, "/" for a file in the root).
std::string dirName(std::string_view path);

// Creates the folder and its missing parents with mode 0700 (the umask may take bits away, never add).
// A folder that already exists is left as it is; a file in its place is a failure (ENOTDIR).
FileFailure makePrivateDir(const std::string& path);

// How temporary files are named: prefix, random letters and digits, suffix.
struct TempName {
  std::string prefix;
  std::string suffix;

  // The name has the prefix and, after it, the suffix.
  bool matches(std::string_view name) const;
};

struct TempFile {
  FileHandle handle;  // open for writing
  std::string path;
};

// Creates a new file in dir exclusively (O_EXCL, never through a symbolic link) with the given mode,
// under a name with a random part; a name that happens to exist already is drawn again.
FileResult<TempFile> createTempFile(const std::string& dir, const TempName& name, mode_t mode = 0600);

// A temporary file older than this was left by a writer that died: a live one is placed or deleted
// within moments of its creation.
inline constexpr std::chrono::seconds staleTempAge{60};

// Deletes the temporary files in dir that earlier writes under name left behind: regular files
// (never a link or a folder) whose names match, owned by the effective user and last modified more
// than olderThan before now, so that a concurrent writer's file stays. Failures are ignored.
void sweepTempFiles(const std::string& dir, const TempName& name,
                    std::chrono::system_clock::time_point now = std::chrono::system_clock::now(),
                    std::chrono::system_clock::duration olderThan = staleTempAge);

// Writes all of data, through short writes and interruptions.
FileFailure writeAll(int fd, std::string_view data, std::string_view path = {});

// Steps of writeFileAtomically, named for a test hook that fails one: "write", "sync", "close", "place".
using WriteStepHook = std::function<FileFailure(std::string_view step)>;

enum class Placement {
  Replace,     // rename over the target, replacing a file that is there
  NeverReplace // hard link to the target, failing with EEXIST when it exists; where the file system
               // has no links, a rename that does not replace either
};

// Writes data to a new temporary file in the target's folder (created 0600, then set to mode once
// more), flushes it to stable storage, closes it and moves it into place. On any failure the temporary
// file is deleted and the target is untouched. Readers see the old content or the new, never a part.
FileFailure writeFileAtomically(const std::string& target, std::string_view data, const TempName& name,
                                mode_t mode = 0600, Placement placement = Placement::Replace,
                                const WriteStepHook& hook = nullptr);

// Opens an existing file for reading without blocking on a FIFO or device (O_NONBLOCK), optionally
// refusing a final symbolic link (ELOOP), and refuses anything but a regular file (EINVAL, "not a
// regular file").
FileResult<FileHandle> openForReading(const std::string& path, bool followLinks);

// Reads until the end of the file or until limit bytes have been read; what lies beyond is not read.
FileResult<std::string> readAtMost(int fd, size_t limit, std::string_view path = {});

FileFailure removeFile(const std::string& path);
// Names of the folder's entries, without "." and "..".
FileResult<std::vector<std::string>> listDir(const std::string& path);
// Sets the file's modification and access times to now, following links.
FileFailure touchFile(const std::string& path);

}  // namespace velkin::base
