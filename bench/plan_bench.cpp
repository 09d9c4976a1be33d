// Throughput and peak memory of the import planner on generated Markdown and CSV texts of 1, 5 and
// 10 MB. Peak memory is the text itself and the most that planning holds on the heap at once (its
// tables and the parts it returns), counted by the allocator below.
// Usage: plan_bench [runs]   (best of runs, 5 by default)
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/documents/import_plan.h"

namespace {

std::atomic<size_t> liveBytes{0}, peakBytes{0};

// A request for 0 bytes becomes 1 because malloc(0) may return null, which would be taken here for
// exhausted memory.
void* allocate(size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  const size_t live = liveBytes += malloc_usable_size(p);
  // Raises the peak to this total unless it is already as high. A failed exchange reloads peak, so
  // the loop ends once another thread has stored a value at least as high.
  for (size_t peak = peakBytes; live > peak && !peakBytes.compare_exchange_weak(peak, live);) {
  }
  return p;
}

// Subtracts the size malloc reports for the block, the same figure allocate added, so no size has
// to be remembered. It must be read before free, after which the block may not be inspected.
void release(void* p) {
  if (p == nullptr) return;
  liveBytes -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }

namespace {

// A fixed sequence, so every run plans the same texts.
class Sequence {
 public:
  uint64_t next() {
    // A 64-bit linear congruential step: the unsigned arithmetic wraps around as intended. Only
    // the top 31 bits are returned, since the low bits of such a generator repeat with short
    // periods.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return state_ >> 33;
  }
  // A number from 0 to n - 1; n must not be 0.
  size_t pick(size_t n) { return static_cast<size_t>(next() % n); }

 private:
  uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

constexpr std::string_view words[] = {"plan", "the", "task", "review", "Zeit", "\xC3\xA9t\xC3\xA9", "\xE4\xB8\x80\xE4\xBA\x8C",
                                      "\xF0\x9F\x98\x80", "\"quoted\"", "a", "of", "milestone", "<tag>", "x\\y"};

std::string markdown(size_t bytes) {
  Sequence seq;
  std::string out;
  while (out.size() < bytes) {
    switch (seq.pick(6)) {
      case 0: out += "## "; break;
      case 1: out += "- "; break;
      case 2: out += "\n"; break;
      default: break;
    }
    // The inner pick runs first: about one line in twenty gets 3 to 402 words, the others 3 to 22,
    // so the planner meets both short and very long lines.
    for (size_t i = 0, n = 3 + seq.pick(seq.pick(20) == 0 ? 400 : 20); i < n; ++i) {
      if (i) out += ' ';
      out += words[seq.pick(std::size(words))];
    }
    out += '\n';
  }
  return out;
}

std::string table(size_t bytes) {
  Sequence seq;
  std::string out = "id,name,note,amount\n";
  for (size_t row = 1; out.size() < bytes; ++row) {
    out += std::to_string(row) + ",";
    std::string_view name = words[seq.pick(std::size(words))];
    // This field is written without quotes, so a word that holds a quote is replaced; none of the
    // words holds a comma or a line break.
    out += name.find('"') == std::string_view::npos ? name : "plain";
    out += ",\"";
    for (size_t i = 0, n = seq.pick(12); i < n; ++i) {
      std::string_view w = words[seq.pick(std::size(words))];
      // Inside the quoted field each quote is doubled, so "quoted" is written as ""quoted"".
      for (char c : w) out += c == '"' ? std::string("\"\"") : std::string(1, c);
      // A line break within the quotes makes a record span several lines.
      out += seq.pick(10) == 0 ? "\n" : ", ";
    }
    out += "\"," + std::to_string(seq.pick(100000)) + "\r\n";
  }
  return out;
}

struct Figures {
  double seconds = 1e300;  // the best run
  size_t parts = 0;
  size_t peak = 0;  // the text and the most the planning held at once, in bytes
};

Figures measure(const std::string& text, bool csv, int runs) {
  Figures f;
  for (int i = 0; i < runs; ++i) {
    std::vector<std::string> out;
    // The text is already allocated here and so belongs to the baseline; starting the peak from it
    // leaves only what planning adds.
    const size_t before = liveBytes;
    peakBytes = before;
    auto start = std::chrono::steady_clock::now();
    velkin::cli::Result r = velkin::cli::planImport(text, csv, 100000000, 30000, 61120, out);
    auto stop = std::chrono::steady_clock::now();
    if (r) {
      std::fprintf(stderr, "plan failed: %s\n", r->message.c_str());
      std::exit(1);
    }
    f.parts = out.size();
    // The baseline took the text out, so its size is added back: a 10 MB text with 12 MB added at
    // the peak counts as 22 MB, 2.2 times the input.
    f.peak = std::max(f.peak, text.size() + (peakBytes - before));
    f.seconds = std::min(f.seconds, std::chrono::duration<double>(stop - start).count());
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  constexpr double leastSpeed = 200, mostPeak = 3;  // MB/s, times the input
  std::printf("%-9s %5s %8s %10s %8s %9s %7s\n", "format", "MB", "parts", "seconds", "MB/s", "peak MB", "x input");
  bool hold = true;
  std::string verdict;
  for (bool csv : {false, true}) {
    for (size_t mb : {1, 5, 10}) {
      const std::string text = csv ? table(mb << 20) : markdown(mb << 20);
      const Figures f = measure(text, csv, runs);
      const double size = static_cast<double>(text.size()) / (1 << 20);
      const double speed = size / f.seconds, peak = static_cast<double>(f.peak) / (1 << 20);
      std::printf("%-9s %5.1f %8zu %10.4f %8.1f %9.1f %7.2f\n", csv ? "csv" : "markdown", size, f.parts, f.seconds,
                  speed, peak, peak / size);
      if (mb == 10) {
        // Only the 10 MB texts decide. For example, 10 MB in 0.04 s is 250 MB/s and meets the
        // speed, while a peak of 35 MB is 3.5 times the input and misses.
        const bool ok = speed >= leastSpeed && peak / size <= mostPeak;
        hold = hold && ok;
        char line[160];
        std::snprintf(line, sizeof line, "  %s 10 MB: %.0f MB/s (%.2f of the target), %.2fx the input in memory: %s\n",
                      csv ? "csv" : "markdown", speed, speed / leastSpeed, peak / size, ok ? "holds" : "misses");
        verdict += line;
      }
    }
  }
  std::printf("target: at least %.0f MB/s and at most %.0fx the input in memory\n%s", leastSpeed, mostPeak,
              verdict.c_str());
  std::printf("%s\n", hold ? "both hold" : "a target is missed");
  return 0;
}
