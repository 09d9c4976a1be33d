// Bytes from the system's cryptographically secure random source, and the pseudo-random jitter of
// retry waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace velkin::base {

// Fills out with n random bytes; false when no secure source could give them.
bool randomBytes(void* out, size_t n);

// A source of random bytes in the manner of randomBytes; tests hand in fixed ones.
using RandomSource = std::function<bool(void* out, size_t n)>;

// A pseudo-random number uniform over 0 to max, both ends included (0 when max is not above 0), from
// one generator the process shares. For spreading waits only, never for secrets.
int64_t jitterUpTo(int64_t max);

// A source of such numbers in the manner of jitterUpTo.
using JitterSource = std::function<int64_t(int64_t max)>;

// n characters of the RFC 4648 base32 alphabet (A-Z, 2-7), each the low 5 bits of one random byte;
// empty when the random source failed.
std::string randomBase32(size_t n);

}  // namespace velkin::base
