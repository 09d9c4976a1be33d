// Throughput of the import planner on generated Markdown and CSV texts of 1, 5 and 10 MB.
// Usage: plan_bench [runs]   (best of runs, 5 by default)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/documents/import_plan.h"

namespace {

// A fixed sequence, so every run plans the same texts.
class Sequence {
 public:
  uint64_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return state_ >> 33;
  }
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
    out += name.find('"') == std::string_view::npos ? name : "plain";
    out += ",\"";
    for (size_t i = 0, n = seq.pick(12); i < n; ++i) {
      std::string_view w = words[seq.pick(std::size(words))];
      for (char c : w) out += c == '"' ? std::string("\"\"") : std::string(1, c);
      out += seq.pick(10) == 0 ? "\n" : ", ";
    }
    out += "\"," + std::to_string(seq.pick(100000)) + "\r\n";
  }
  return out;
}

double bestSeconds(const std::string& text, bool csv, int runs, size_t& parts) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    std::vector<std::string> out;
    auto start = std::chrono::steady_clock::now();
    velkin::cli::Result r = velkin::cli::planImport(text, csv, 100000000, 30000, 61120, out);
    auto stop = std::chrono::steady_clock::now();
    if (r) {
      std::fprintf(stderr, "plan failed: %s\n", r->message.c_str());
      std::exit(1);
    }
    parts = out.size();
    best = std::min(best, std::chrono::duration<double>(stop - start).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::printf("%-9s %5s %8s %10s %8s\n", "format", "MB", "parts", "seconds", "MB/s");
  for (bool csv : {false, true}) {
    for (size_t mb : {1, 5, 10}) {
      const std::string text = csv ? table(mb << 20) : markdown(mb << 20);
      size_t parts = 0;
      double s = bestSeconds(text, csv, runs, parts);
      double size = static_cast<double>(text.size()) / (1 << 20);
      std::printf("%-9s %5.1f %8zu %10.4f %8.1f\n", csv ? "csv" : "markdown", size, parts, s, size / s);
    }
  }
  return 0;
}
