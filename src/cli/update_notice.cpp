#include "cli/update_notice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/rfc3339.h"
#include "base/text.h"
#include "build_config.h"
#include "cli/run.h"
#include "cli/version_compare.h"

namespace velkin::cli {

namespace {

using namespace std::chrono_literals;

#ifdef _WIN32
constexpr bool onWindows = true;
#else
constexpr bool onWindows = false;
#endif

// Longer than any time the file should hold; a larger file counts as unparsable.
constexpr size_t maxNoticeFile = 256;

std::string webAddress(std::string_view path) {
  std::string host = build::webHost;
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + std::string(path);
}

// The file's content when it is a regular file that reads (a symbolic link is not followed).
std::optional<std::string> readSmallFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> content;
  struct stat st{};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    std::string text;
    char buf[maxNoticeFile + 1];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0) content = std::move(text);
        break;
      }
      text.append(buf, static_cast<size_t>(n));
      if (text.size() > maxNoticeFile) break;
    }
  }
  ::close(fd);
  return content;
}

// Makes the folder and its missing parents with permission 0700.
bool makeFolder(const std::string& dir) {
  for (size_t end = 1; end <= dir.size(); ++end) {
    if (end < dir.size() && dir[end] != '/') continue;
    std::string part = dir.substr(0, end);
    if (part.back() == '/') continue;
    if (::mkdir(part.c_str(), 0700) == 0) continue;
    struct stat st{};
    if (errno != EEXIST || ::stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  }
  return true;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Rewrites the file in place with permission 0600. The path is not followed through a symbolic
// link, and only a regular file of this user with no other name is truncated, so a folder that
// others can write into cannot turn the write against another file.
bool writeOwnFile(const std::string& path, std::string_view content) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat st{};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1 &&
            ((st.st_mode & 07777) == 0600 || ::fchmod(fd, 0600) == 0) && ::ftruncate(fd, 0) == 0 &&
            writeAll(fd, content);
  if (::close(fd) != 0) ok = false;
  return ok;
}

// Whether the notice was shown less than a day before now.
bool shownRecently(const std::string& path, std::chrono::system_clock::time_point now) {
  auto content = readSmallFile(path);
  if (!content) return false;
  auto last = base::parseRFC3339TimePoint(text::trimSpace(*content));
  return last && now >= *last && now - *last < 24h;
}

}  // namespace

bool noticeOff(std::string_view value) {
  std::string v = text::toLower(text::trimSpace(value));
  return !v.empty() && v != "0" && v != "false";
}

std::string updateInstruction(bool windows) {
  if (windows) return "download " + webAddress("/cli/velkin_windows_amd64.zip");
  return "curl -fsSL " + webAddress("/install.sh") + " | sh";
}

void updateNoticeAt(App& app, std::chrono::system_clock::time_point now) {
  if (app.globals.json || app.serverVersion.empty()) return;
  if (noticeOff(app.env("VELKIN_NO_UPDATE_NOTICE"))) return;
  std::string latest = versionPrefix(app.serverVersion);
  if (latest.empty() || !newerVersion(latest, app.version)) return;
  std::string dir = app.configDir();
  if (dir.empty()) return;
  std::string path = dir + "/" + std::string(updateNoticeFile);
  if (shownRecently(path, now)) return;
  if (!makeFolder(dir)) return;
  if (!writeOwnFile(path, base::formatLocalRFC3339(now) + "\n")) return;
  app.stdErr->write("velkin " + text::bounded(latest, 20) + " is available (you have " +
                    text::bounded(app.version, 20) + "): " + updateInstruction(onWindows) + "\n");
}

void updateNotice(App& app) {
  try {
    updateNoticeAt(app, std::chrono::system_clock::now());
  } catch (...) {
    // The notice never fails the command.
  }
}

}  // namespace velkin::cli
