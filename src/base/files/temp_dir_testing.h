// Test helpers: a fresh private folder per test, removed with all it holds; small file helpers.
#pragma once

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace velkin::base::testing {

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X characters in place, so after the call this string is the real path
    // of the new folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "velkin-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  // A copy would delete the same folder a second time, possibly while the other object still uses
  // it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void writeText(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// A missing file reads as an empty string, just like an empty one; use statPath to tell them
// apart.
inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline mode_t modeOf(const std::string& path) {
  struct stat st;
  // lstat describes a link itself, not its target. A result of 0 can mean that nothing is there.
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// Sets a file's modification (and access) time.
inline void setModified(const std::string& path, std::chrono::system_clock::time_point when) {
  // utimes takes seconds and microseconds apart: 1.5 s after the epoch is 1500000 here and becomes
  // 1 and 500000.
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(when.time_since_epoch()).count();
  struct timeval times[2];
  times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(us / 1000000);
  times[0].tv_usec = times[1].tv_usec = static_cast<suseconds_t>(us % 1000000);
  ::utimes(path.c_str(), times);
}

// Names of a folder's entries, sorted.
inline std::vector<std::string> entriesOf(const std::string& dir) {
  std::vector<std::string> names;
  // Only direct entries are listed, subfolders by name without their content.
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace velkin::base::testing
