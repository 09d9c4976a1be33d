/*
 * Fills eight random bytes, forces one of them to each value at each place, and derives the
 * expected masks byte by byte to compare with what the whole-word functions return. The expected
 * mask of bytes below 0x20 then serves as input for count, bits and first, and firstBytes is
 * checked at its ends and in the middle.
 */
#include "base/text/eight_bytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

namespace velkin::text::eight {
namespace {

// Every byte value at every place of the word, among random neighbours, against the byte's own test.
TEST(EightBytes, MasksMarkExactlyTheirBytes) {
  std::mt19937_64 rng(8);
  for (int round = 0; round < 4; ++round) {
    for (unsigned place = 0; place < 8; ++place) {
      for (unsigned value = 0; value < 256; ++value) {
        unsigned char bytes[8];
        for (auto& b : bytes) b = static_cast<unsigned char>(rng());
        bytes[place] = static_cast<unsigned char>(value);
        const uint64_t w = load(reinterpret_cast<const char*>(bytes));
        uint64_t wantZero = 0, wantEqual = 0, wantBelow = 0, wantBelowHigh = 0, wantContinuing = 0;
        for (unsigned i = 0; i < 8; ++i) {
          // Byte i owns bits 8*i to 8*i+7 and is marked by the top one: byte 2 gives 0x800000.
          const uint64_t mark = uint64_t{0x80} << (8 * i);
          if (bytes[i] == 0) wantZero |= mark;
          if (bytes[i] == '"') wantEqual |= mark;
          if (bytes[i] < 0x20) wantBelow |= mark;
          if (bytes[i] < 0x80) wantBelowHigh |= mark;
          if ((bytes[i] & 0xC0) == 0x80) wantContinuing |= mark;
        }
        ASSERT_EQ(zero(w), wantZero);
        ASSERT_EQ(equal(w, '"'), wantEqual);
        ASSERT_EQ(below(w, 0x20), wantBelow);
        ASSERT_EQ(below(w, 0x80), wantBelowHigh);
        ASSERT_EQ(continuing(w), wantContinuing);
        ASSERT_EQ(count(wantBelow), static_cast<uint64_t>(std::popcount(wantBelow)));
        uint64_t wantBits = 0;
        // Packs the marks to one bit per byte: marks on bytes 0 and 2, 0x800080, become 0b101.
        for (unsigned i = 0; i < 8; ++i) wantBits |= ((wantBelow >> (8 * i + 7)) & 1) << i;
        ASSERT_EQ(bits(wantBelow), wantBits);
        // An empty mask has no first byte, so first is not asked about one.
        if (wantBelow != 0) {
          ASSERT_EQ(first(wantBelow), static_cast<unsigned>(std::countr_zero(wantBits)));
        }
      }
    }
  }
  EXPECT_EQ(firstBytes(0), 0u);
  EXPECT_EQ(firstBytes(3), 0xFFFFFFu);
  EXPECT_EQ(firstBytes(8), ~uint64_t{0});
}

}  // namespace
}  // namespace velkin::text::eight
