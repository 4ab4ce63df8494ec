#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

// Eight input bytes looked at as one 64-bit word, for the scans of the
// interpreter's quick paths.
namespace glimvora::ansi::byte_words {

constexpr std::uint64_t ones = 0x0101010101010101ull;
constexpr std::uint64_t highs = 0x8080808080808080ull;

// The scans count a flag's place from the low end: the first byte in memory
// must be the low byte of the word.
static_assert(std::endian::native == std::endian::little, "the word scans assume little-endian words");

inline std::uint64_t load8(const std::uint8_t* p) {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  return x;
}

// A flag in the high bit of each byte of x below n (n at most 0x80). The
// lowest flag is exact; those above it may be false, where a borrow ran.
constexpr std::uint64_t bytes_below(std::uint64_t x, std::uint8_t n) { return (x - n * ones) & ~x & highs; }

// The same for the bytes of x equal to c.
constexpr std::uint64_t bytes_equal(std::uint64_t x, std::uint8_t c) {
  return bytes_below(x ^ (c * ones), 1);
}

// The low n bytes of a word (n 0..8) kept, the rest zero.
constexpr std::uint64_t low_bytes(std::uint64_t x, int n) {
  return n >= 8 ? x : x & ((std::uint64_t{1} << (8 * n)) - 1);
}

}  // namespace glimvora::ansi::byte_words
