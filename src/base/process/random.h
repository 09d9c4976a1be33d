// Bytes from the system's cryptographically secure random source.
#pragma once

#include <cstddef>
#include <string>

namespace velkin::base {

// Fills out with n random bytes; false when no secure source could give them.
bool randomBytes(void* out, size_t n);

// n characters of the RFC 4648 base32 alphabet (A-Z, 2-7), each the low 5 bits of one random byte;
// empty when the random source failed.
std::string randomBase32(size_t n);

}  // namespace velkin::base
