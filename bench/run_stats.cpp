// Runs a command many times and prints the median wall time, the median CPU time (user + system)
// and the largest peak resident memory of a run, from the system's own accounting of each child.
// Usage: run_stats RUNS COMMAND [ARG...]   prints "wall_us cpu_us peak_kib"
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const int runs = std::max(1, std::atoi(argv[1]));
  std::vector<long> wall, cpu;
  long peak = 0;
  for (int i = 0; i < runs + 1; ++i) {  // the first run warms the caches and is not counted
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      execvp(argv[2], argv + 2);
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    auto stop = std::chrono::steady_clock::now();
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
