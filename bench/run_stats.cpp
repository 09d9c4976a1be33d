// Runs a command many times and prints the median wall time, the median CPU time (user + system)
// and the largest peak resident memory of a run, from the system's own accounting of each child.
// Usage: run_stats RUNS [--lines N] [--out FILE] [--remove FILE] COMMAND [ARG...]
//   prints "wall_us cpu_us peak_kib"
//   --lines N      for a command that runs until stopped: its output is read and its lines counted,
//                  it gets SIGTERM once N lines have come, and each run must then exit 0 having
//                  printed exactly N lines (its standard error is passed through)
//   --out FILE     with --lines, the output of the last run is kept in FILE
//   --remove FILE  FILE is removed before each run, such as the state a run leaves for the next
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A run that prints nothing for this long is stuck: it is killed and the whole fails.
constexpr int silentMillis = 60000;

struct Options {
  long lines = -1;
  const char* out = nullptr;
  const char* remove = nullptr;
};

// Reads the child's output to its end: counts its lines, keeps it in out when open, and sends
// SIGTERM once the wanted number has come. The count, or -1 when the child fell silent.
long countLines(int fd, pid_t pid, long wanted, int out) {
  long count = 0;
  bool stopped = false;
  char buf[65536];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, silentMillis) <= 0) {
      ::kill(pid, SIGKILL);
      return -1;
    }
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return count;
    if (out >= 0 && ::write(out, buf, static_cast<size_t>(n)) != n) std::perror("run_stats: --out");
    count += std::count(buf, buf + n, '\n');
    if (!stopped && count >= wanted) {
      ::kill(pid, SIGTERM);
      stopped = true;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const int runs = std::max(1, std::atoi(argv[1]));
  Options opt;
  int first = 2;
  for (; first + 1 < argc && std::strncmp(argv[first], "--", 2) == 0; first += 2) {
    std::string name = argv[first];
    if (name == "--lines")
      opt.lines = std::atol(argv[first + 1]);
    else if (name == "--out")
      opt.out = argv[first + 1];
    else if (name == "--remove")
      opt.remove = argv[first + 1];
    else
      return 2;
  }
  if (first >= argc) return 2;
  std::vector<long> wall, cpu;
  long peak = 0;
  for (int i = 0; i < runs + 1; ++i) {  // the first run warms the caches and is not counted
    if (opt.remove) ::unlink(opt.remove);
    int pipeFds[2] = {-1, -1};
    if (opt.lines >= 0 && ::pipe(pipeFds) != 0) return 1;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(opt.lines >= 0 ? pipeFds[1] : null, 1);
      if (opt.lines < 0) dup2(null, 2);
      if (opt.lines >= 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
      }
      execvp(argv[first], argv + first);
      _exit(127);
    }
    long printed = 0;
    if (opt.lines >= 0) {
      ::close(pipeFds[1]);
      int out = opt.out && i == runs ? ::open(opt.out, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
      printed = countLines(pipeFds[0], pid, opt.lines, out);
      if (out >= 0) ::close(out);
      ::close(pipeFds[0]);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    auto stop = std::chrono::steady_clock::now();
    if (opt.lines >= 0 && (printed != opt.lines || !WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
      std::fprintf(stderr, "run_stats: run %d of %s printed %ld of %ld lines%s and ended with %s %d\n", i,
                   argv[first], printed < 0 ? 0 : printed, opt.lines, printed < 0 ? " (then fell silent)" : "",
                   WIFEXITED(status) ? "exit" : "signal", WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
      return 1;
    }
    if (i == 0) continue;
    wall.push_back(std::chrono::duration_cast<std::chrono::microseconds>(stop - start).count());
    cpu.push_back(usage.ru_utime.tv_sec * 1000000L + usage.ru_utime.tv_usec + usage.ru_stime.tv_sec * 1000000L +
                  usage.ru_stime.tv_usec);
    peak = std::max(peak, usage.ru_maxrss);
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  std::printf("%ld %ld %ld\n", wall[wall.size() / 2], cpu[cpu.size() / 2], peak);
  return 0;
}
