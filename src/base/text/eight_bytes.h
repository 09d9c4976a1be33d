// Eight bytes of text at a time, as one 64-bit word: byte i of the text is byte i of the word, and a
// mask marks a byte by its high bit. Every mask here is exact byte for byte.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace velkin::text::eight {

inline constexpr uint64_t ones = 0x0101010101010101ULL;
inline constexpr uint64_t highs = 0x8080808080808080ULL;

// The eight bytes at p.
inline uint64_t load(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// The bytes that are zero.
constexpr uint64_t zero(uint64_t w) { return ~(((w & ~highs) + ~highs) | w) & highs; }
// The bytes equal to b.
constexpr uint64_t equal(uint64_t w, uint8_t b) { return zero(w ^ (ones * b)); }
// The bytes below n, for n from 1 to 0x80.
constexpr uint64_t below(uint64_t w, uint8_t n) {
  return ~((w & ~highs) + ones * static_cast<uint8_t>(0x80 - n)) & ~w & highs;
}
// The bytes that continue a UTF-8 character (10xxxxxx).
constexpr uint64_t continuing(uint64_t w) { return w & ~(w << 1) & highs; }

// How many bytes a mask marks.
constexpr uint64_t count(uint64_t mask) { return ((mask >> 7) * ones) >> 56; }
// The mask as eight bits, byte i giving bit i.
constexpr uint64_t bits(uint64_t mask) { return ((mask >> 7) * 0x0102040810204080ULL) >> 56; }
// The index of the first byte a mask marks; the mask is not empty.
constexpr unsigned first(uint64_t mask) { return static_cast<unsigned>(std::countr_zero(mask)) / 8; }
// The mask of the first n bytes, n from 0 to 8.
constexpr uint64_t firstBytes(unsigned n) { return n >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1; }

}  // namespace velkin::text::eight
