/*
 * Fills buffers from the kernel's random source with OpenSSL as the fallback, makes base32 text
 * from such bytes, and draws jitter from a separate, ordinary generator.
 */
#include "base/process/random.h"

#include <openssl/rand.h>
#include <sys/random.h>

#include <cerrno>
#include <climits>
#include <mutex>
#include <random>
#include <string_view>
#include <vector>

namespace velkin::base {

namespace {

bool fromKernel(unsigned char* out, size_t n) {
  while (n > 0) {
    ssize_t got = getrandom(out, n, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

bool randomBytes(void* out, size_t n) {
  auto* bytes = static_cast<unsigned char*>(out);
  if (n == 0) return true;
  // The kernel's source first: OpenSSL's would start OpenSSL (8 million instructions) for a few bytes.
  if (fromKernel(bytes, n)) return true;
  // RAND_bytes takes an int length, so a larger n is refused; it fills the buffer from its start,
  // whatever the kernel had already given.
  return n <= static_cast<size_t>(INT_MAX) && RAND_bytes(bytes, static_cast<int>(n)) == 1;
}

std::string randomBase32(size_t n) {
  static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
  std::vector<unsigned char> raw(n);
  if (!randomBytes(raw.data(), n)) return {};
  std::string out(n, '\0');
  // 256 is 8 times 32, so the low five bits favour no character; byte 227 gives index 3, a 'D'.
  for (size_t i = 0; i < n; i++) out[i] = alphabet[raw[i] & 0x1F];
  return out;
}

int64_t jitterUpTo(int64_t max) {
  if (max <= 0) return 0;
  static std::mutex mu;
  static std::mt19937_64 generator{std::random_device{}()};
  // The generator is shared by all threads, and each draw changes its state.
  std::lock_guard<std::mutex> lock(mu);
  return std::uniform_int_distribution<int64_t>(0, max)(generator);
}

}  // namespace velkin::base
