#pragma once
#include <cstdint>

namespace glimvora::ansi {

// How a build does the interpreter's arithmetic: the decimal conversion of
// parameters, and the sums and differences of the cursor commands. Every
// build works in 32 bits but DOS's, whose conversion gives up on long runs
// of digits sooner and whose cursor commands add and subtract in 16 bits.
// The interpreter takes it as a template argument, so a build compiles its
// own rules in and pays nothing at run time for the choice.
struct WideArithmetic {
  // Whether the conversion stops at `digit` when the digits before it came
  // to `value`: when value*10, which wraps modulo 2^32, carries past 2^32
  // with the digit added.
  static constexpr bool stops_at(std::uint32_t value, std::uint32_t digit) {
    const std::uint32_t times_ten = value * 10u;
    return times_ten + digit < times_ten;
  }
  // Whether digits that came to `value` count as that number (else as 0).
  static constexpr bool accepts(std::uint32_t) { return true; }
  // An 8-bit cursor value and a 16-bit parameter: no overflow in int.
  static constexpr int sum(int cursor, int n) { return cursor + n; }
  static constexpr int difference(int cursor, int n) { return cursor - n; }
};

struct DosArithmetic {
  // No digit is taken once the value has reached 2^28 (so never a carry).
  static constexpr bool stops_at(std::uint32_t value, std::uint32_t) { return value >= (1u << 28); }
  // Digits that came to 2^31 or more are worth 0.
  static constexpr bool accepts(std::uint32_t value) { return value < (1u << 31); }
  // In 16 bits: a parameter just below 32768 overflows.
  static constexpr int sum(int cursor, int n) { return static_cast<std::int16_t>(cursor + n); }
  static constexpr int difference(int cursor, int n) { return static_cast<std::int16_t>(cursor - n); }
};

// The DOS build defines GLIMVORA_DOS_ARITHMETIC; the tests run both.
#if defined(GLIMVORA_DOS_ARITHMETIC)
using BuildArithmetic = DosArithmetic;
#else
using BuildArithmetic = WideArithmetic;
#endif

}  // namespace glimvora::ansi
