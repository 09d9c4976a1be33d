/*
 * Reads the three leading numbers of a version with one shared compiled pattern, then either cuts
 * the text after them or compares them as integers. buildVersionPattern must run before the other
 * public functions, since pattern() throws while the pointer is empty.
 */
#include "cli/frame/version_compare.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

#include <re2/re2.h>

#include "cli/failures/failure_patterns.h"

namespace velkin::cli {

namespace {

std::unique_ptr<RE2> versionPattern;

using Triple = std::array<uint64_t, 3>;

const RE2& pattern() {
  if (!versionPattern) throw std::logic_error("version pattern used before start-up");
  return *versionPattern;
}

uint64_t saturatingNumber(re2::StringPiece digits) {
  constexpr uint64_t top = std::numeric_limits<uint64_t>::max();
  uint64_t n = 0;
  for (char c : digits) {
    auto d = static_cast<uint64_t>(c - '0');
    // Tested before multiplying, since unsigned arithmetic would wrap: 1844674407370955161
    // followed by the digit 6 exceeds (top - 6) / 10 and gives top, while the digit 5 still fits.
    if (n > (top - d) / 10) return top;
    n = n * 10 + d;
  }
  return n;
}

struct Leading {
  Triple numbers;
  size_t length;  // bytes of the version the three numbers take
};

std::optional<Leading> leadingNumbers(std::string_view version) {
  re2::StringPiece input(version.data(), version.size());
  re2::StringPiece major, minor, patch;
  if (!RE2::PartialMatch(input, pattern(), &major, &minor, &patch)) return std::nullopt;
  // The captures point into input, so subtracting its start gives a byte count, 6 for
  // "0.61.2-rc1".
  return Leading{{saturatingNumber(major), saturatingNumber(minor), saturatingNumber(patch)},
                 static_cast<size_t>(patch.data() + patch.size() - input.data())};
}

}  // namespace

void buildVersionPattern() {
  if (!versionPattern) versionPattern = compileFailurePattern("version", R"(^(\d+)\.(\d+)\.(\d+))");
}

std::string versionPrefix(std::string_view version) {
  auto leading = leadingNumbers(version);
  return leading ? std::string(version.substr(0, leading->length)) : std::string();
}

bool newerVersion(std::string_view a, std::string_view b) {
  auto x = leadingNumbers(a);
  auto y = leadingNumbers(b);
  // Arrays compare from the first element on, so {0, 61, 0} beats {0, 60, 9} at the second number.
  return x && y && x->numbers > y->numbers;
}

}  // namespace velkin::cli
