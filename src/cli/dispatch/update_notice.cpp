#include "cli/dispatch/update_notice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/files/files.h"
#include "base/time/local_time.h"
#include "base/text/text.h"
#include "base/time/timestamp.h"
#include "build_config.h"
#include "cli/dispatch/run.h"
#include "cli/frame/version_compare.h"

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

// Rewrites the file in place with permission 0600. The path is not followed through a symbolic
// link, and only a regular file of this user with no other name is truncated, so a folder that
// others can write into cannot turn the write against another file.
bool writeOwnFile(const std::string& path, std::string_view content) {
  base::FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  if (!file.valid()) return false;
  struct stat st{};
  bool ok = ::fstat(file.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            st.st_nlink == 1 && ((st.st_mode & 07777) == 0600 || ::fchmod(file.get(), 0600) == 0) &&
            ::ftruncate(file.get(), 0) == 0 && !base::writeAll(file.get(), content, path);
  return !file.close(path) && ok;
}

// Whether the notice was shown less than a day before now.
bool shownRecently(const std::string& path, std::chrono::system_clock::time_point now) {
  auto file = base::openForReading(path, false);
  if (!file) return false;
  auto content = base::readAtMost(file->get(), maxNoticeFile + 1, path);
  if (!content || content->size() > maxNoticeFile) return false;
  auto last = base::parseRFC3339(text::trimSpace(content.value()));
  if (!last) return false;
  // Compared without subtracting the saved time, which may lie centuries away.
  auto shown = last->toSystem();
  return shown <= now && shown > now - 24h;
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
  std::string path = base::joinPath(dir, updateNoticeFile);
  if (shownRecently(path, now)) return;
  if (base::makePrivateDir(dir)) return;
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
