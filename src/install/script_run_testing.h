// Test harness for the install script: a distribution served over HTTP or HTTPS on 127.0.0.1, a
// folder of programs that stands for PATH (links to the system's tools, shims for uname and sysctl),
// and one run of the script under a given shell.
#pragma once

#include <fcntl.h>
#include <openssl/evp.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/files/temp_dir_testing.h"

namespace velkin::install::testing {

using base::testing::readText;
using base::testing::writeText;

// Starts a program with the words and the environment, in a process group of its own when asked
// (as a terminal's foreground job is) and in the folder cwd when one is given; its process id.
inline pid_t startProgram(const std::vector<std::string>& words, const std::vector<std::string>& env,
                          const std::string& stdinPath, const std::string& outPath, const std::string& errPath,
                          bool ownGroup = false, const std::string& cwd = "") {
  std::vector<std::string> a = words, e = env;
  std::vector<char*> argv, envp;
  for (auto& w : a) argv.push_back(w.data());
  argv.push_back(nullptr);
  for (auto& w : e) envp.push_back(w.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawnattr_t attrs;
  posix_spawnattr_init(&attrs);
  if (ownGroup) {
    posix_spawnattr_setflags(&attrs, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attrs, 0);
  }
  pid_t pid = -1;
  int rc = posix_spawn(&pid, a[0].c_str(), &actions, &attrs, argv.data(), envp.data());
  posix_spawnattr_destroy(&attrs);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + a[0]);
  return pid;
}

// An exit status as a code: the exit code, or 128 + the signal.
inline int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Runs a program to its end with the words and the environment; its exit code (128 + signal).
inline int runProgram(const std::vector<std::string>& words, const std::vector<std::string>& env = {},
                      const std::string& stdinPath = "/dev/null", const std::string& outPath = "/dev/null",
                      const std::string& errPath = "/dev/null") {
  pid_t pid = startProgram(words, env, stdinPath, outPath, errPath);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return exitCode(status);
}

inline std::string sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < size; ++i) out.append({hex[digest[i] >> 4], hex[digest[i] & 0xf]});
  return out;
}

inline void writeProgram(const std::string& path, const std::string& text) {
  writeText(path, text);
  ::chmod(path.c_str(), 0755);
}

// A stand-in for velkin: refuses to run while a retired variable is set, as the client does, and
// else answers "version" with a JSON object naming the version.
inline std::string stubProgram(const std::string& version) {
  return "#!/bin/sh\n"
         "for v in PELGRA_ACCESS_TOKEN PELGRA_CONFIG_DIR PELGRA_DEBUG PELGRA_ENDPOINT PELGRA_OAUTH_CLIENT_ID "
         "PELGRA_WORK_SESSION; do\n"
         "  eval \"x=\\${$v:-}\"\n"
         "  if [ -n \"$x\" ]; then echo \"$v is no longer read\" >&2; exit 2; fi\n"
         "done\n"
         "[ \"$1\" = version ] || exit 2\n"
         "echo '{\"version\":\"" + version + "\",\"result_types\":[]}'\n";
}

// A gzip-compressed tar archive that holds the file at path as the member "velkin".
inline std::string archiveOf(const base::testing::TempDir& scratch, const std::string& path) {
  static int packs = 0;
  std::string dir = scratch / ("pack-" + std::to_string(++packs));
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(path, dir + "/velkin");
  std::string out = dir + ".tar.gz";
  if (runProgram({"/bin/tar", "-czf", out, "-C", dir, "velkin"}, {"PATH=/usr/bin:/bin", "GZIP=-1"}) != 0)
    throw std::runtime_error("tar failed");
  return readText(out);
}

// A distribution on 127.0.0.1: each path answers with its body, or redirects.
class Distribution {
 public:
  // Plain HTTP, or HTTPS with the certificate and key files.
  Distribution() : server_(std::make_unique<httplib::Server>()) { start(); }
  Distribution(const std::string& cert, const std::string& key)
      : server_(std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str())), https_(true) {
    start();
  }
  ~Distribution() {
    stopping_ = true;
    server_->stop();
    if (thread_.joinable()) thread_.join();
  }
  Distribution(const Distribution&) = delete;
  Distribution& operator=(const Distribution&) = delete;

  std::string url(const std::string& path) const {
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  void serve(const std::string& path, const std::string& body) {
    std::lock_guard<std::mutex> lock(mu_);
    routes_[path] = {body, ""};
  }
  void redirect(const std::string& path, const std::string& location) {
    std::lock_guard<std::mutex> lock(mu_);
    routes_[path] = {"", location};
  }
  // Answers with a body that trickles in, a byte every 50 ms, until the client goes away or the
  // server stops.
  void trickle(const std::string& path) {
    std::lock_guard<std::mutex> lock(mu_);
    routes_[path] = {"", "", true};
  }
  int requests(const std::string& path) {
    std::lock_guard<std::mutex> lock(mu_);
    return seen_[path];
  }

 private:
  struct route {
    std::string body, location;
    bool trickles = false;
  };
  void start() {
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mu_);
      ++seen_[req.path];
      auto it = routes_.find(req.path);
      if (it == routes_.end()) {
        res.status = 404;
      } else if (!it->second.location.empty()) {
        res.set_redirect(it->second.location, 302);
      } else if (it->second.trickles) {
        res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          return !stopping_ && sink.write("x", 1);
        });
      } else {
        res.set_content(it->second.body, "application/octet-stream");
      }
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server could not bind");
    // The socket already listens: a request made before the loop starts waits in its backlog.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
  }

  std::unique_ptr<httplib::Server> server_;
  std::atomic<bool> stopping_{false};
  bool https_ = false;
  int port_ = 0;
  std::thread thread_;
  std::mutex mu_;
  std::map<std::string, route> routes_;
  std::map<std::string, int> seen_;
};

// A folder that stands for PATH: links to the system's tools by name, and shims.
class ProgramFolder {
 public:
  explicit ProgramFolder(std::string path) : path_(std::move(path)) { std::filesystem::create_directories(path_); }
  const std::string& path() const { return path_; }

  void link(const std::vector<std::string>& tools) {
    for (const auto& tool : tools) {
      for (const char* dir : {"/usr/bin/", "/bin/", "/usr/sbin/"}) {
        std::string target = dir + tool;
        if (::access(target.c_str(), X_OK) == 0) {
          std::filesystem::create_symlink(target, path_ + "/" + tool);
          break;
        }
      }
      if (!std::filesystem::exists(path_ + "/" + tool)) throw std::runtime_error("no " + tool + " on this machine");
    }
  }
  // A link named name to the program at target, such as wget2 standing in for wget.
  void linkAs(const std::string& name, const std::string& target) {
    if (::access(target.c_str(), X_OK) != 0) throw std::runtime_error("no " + target + " on this machine");
    std::filesystem::create_symlink(target, path_ + "/" + name);
  }
  void remove(const std::string& tool) { std::filesystem::remove(path_ + "/" + tool); }
  void shim(const std::string& name, const std::string& script) { writeProgram(path_ + "/" + name, script); }
  void uname(const std::string& system, const std::string& machine) {
    shim("uname", "#!/bin/sh\ncase $1 in -s) echo '" + system + "' ;; -m) echo '" + machine + "' ;; *) exit 1 ;; esac\n");
  }

 private:
  std::string path_;
};

// What the script needs besides a downloader and uname.
inline const std::vector<std::string> scriptTools = {"mktemp", "rm",  "mkdir", "cp",  "chmod", "mv",  "tr",
                                                     "cut",    "cat", "sed",   "grep", "cmp",  "tar", "gzip",
                                                     "sha256sum"};

struct scriptRun {
  int exit = -1;
  std::string out, err;
};

// Runs the script read from standard input, as "curl ... | sh" does, under the shell words.
inline scriptRun runScript(const std::vector<std::string>& shell, const std::string& scriptPath,
                           const std::vector<std::string>& env, const base::testing::TempDir& scratch) {
  scriptRun run;
  std::vector<std::string> words = shell;
  words.push_back("-s");
  run.exit = runProgram(words, env, scriptPath, scratch / "run.out", scratch / "run.err");
  run.out = readText(scratch / "run.out");
  run.err = readText(scratch / "run.err");
  return run;
}

}  // namespace velkin::install::testing
