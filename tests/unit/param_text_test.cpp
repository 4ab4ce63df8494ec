#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi/param_text.hpp"
#include "support/arithmetics.hpp"

namespace glimvora::ansi {
namespace {

using testing::for_each_arithmetic;
using testing::is_dos;

// Successive calls of next_param on one text: their values and the text
// left after each.
struct Calls {
  std::vector<int> values;
  std::vector<std::string> after;
};

TEST(NextParam, TakesFieldsOffTheFront) {
  struct Case {
    std::string before;
    Calls calls;
    const char* dos_differs = nullptr;  // why the DOS build reads it otherwise
    Calls dos = {};
  } cases[] = {
      {"", {{0, 0}, {"", ""}}},
      {"5", {{5}, {""}}},
      {"5;10", {{5, 10}, {"10", ""}}},
      {";5", {{0, 5}, {"5", ""}}},
      {"5;", {{5}, {""}}},
      {"1;;3", {{1, 0, 3}, {";3", "3", ""}}},
      {"007", {{7}, {""}}},
      {"65535", {{-1}, {""}}},
      {"65536;2", {{0, 2}, {"2", ""}}},
      {"32768", {{-32768}, {""}}},
      {"99999", {{99999 - 2 * 65536}, {""}}},
      // 2^32: the last digit carries past 32 bits, so the first nine digits
      // (429496729) give the value and the tenth goes with them. The DOS
      // build stops there too: the nine digits have reached 2^28.
      {"4294967296", {{-26215}, {""}}},
      {"4294967296;7", {{-26215, 0, 7}, {";7", "7", ""}}},
      {"4294967295", {{-1}, {""}}, "stops at the tenth digit, 2^28 reached", {{-26215}, {""}}},
      // Eleven digits: value*10 wraps without a carry on the addition
      // (3755744309); the DOS build stops at the eleventh, which goes with
      // the first ten (1234567890).
      {"12345678901", {{7221}, {""}}, "stops at the 11th digit", {{722}, {""}}},
      {"12345678901;5", {{7221, 5}, {"5", ""}}, "stops at the 11th digit", {{722, 0, 5}, {";5", "5", ""}}},
      // 2^31 + 31: ten digits that the DOS build takes but counts as 0.
      {"2147483679;2", {{31, 2}, {"2", ""}}, "digits worth 2^31 or more give 0", {{0, 2}, {"2", ""}}},
      {"2147483647", {{-1}, {""}}},
  };
  for_each_arithmetic([&](auto arithmetic, const char* name) {
    using Arithmetic = decltype(arithmetic);
    for (const Case& c : cases) {
      const Calls& calls = is_dos<Arithmetic> && c.dos_differs ? c.dos : c.calls;
      ParamText text;
      text.assign(c.before);
      for (std::size_t i = 0; i < calls.values.size(); ++i) {
        EXPECT_EQ(next_param<Arithmetic>(text), calls.values[i])
            << name << ", \"" << c.before << "\" call " << i + 1;
        EXPECT_EQ(text.view(), calls.after[i]) << name << ", \"" << c.before << "\" call " << i + 1;
      }
    }
  });
}

// The decimal conversion as a whole text gives it (text_to_integer): its
// value when every character was used, else 0 and the 1-based place where
// it stopped.
struct Conversion {
  std::uint32_t value;
  int stop;
};
template <class Arithmetic>
Conversion text_to_integer(std::string_view text) {
  if (text.empty()) return {0, 1};
  const DigitRun run = scan_digits<Arithmetic>(text);
  if (run.taken == text.size() && run.accepted) return {run.value, 0};
  return {0, static_cast<int>(run.taken) + 1};
}

TEST(TextToInteger, StopsAtTheFirstNonDigitOrWhereTheArithmeticStops) {
  struct Case {
    std::string text;
    Conversion result;
    const char* dos_differs = nullptr;
    Conversion dos = {};
  } cases[] = {
      {"", {0, 1}},
      {"0", {0, 0}},
      {"123", {123, 0}},
      {";", {0, 1}},
      {"12;3", {0, 3}},
      {"4294967295", {4294967295u, 0}, "stops at the tenth digit, 2^28 reached", {0, 10}},
      {"4294967296", {0, 10}},  // a carry; for DOS the nine digits have reached 2^28
      // 4294967295*10 wraps to 4294967286, +0 carries nothing.
      {"42949672950", {4294967286u, 0}, "stops at the tenth digit", {0, 10}},
      {"2147483647", {2147483647u, 0}},
      {"2147483648", {2147483648u, 0}, "a run worth 2^31 or more stops just after it", {0, 11}},
      {"2147483648;5", {0, 11}},
      {"2684354550", {2684354550u, 0}, "a run worth 2^31 or more stops just after it", {0, 11}},
      {"2684354560", {2684354560u, 0}, "stops at the tenth digit: 268435456 is 2^28", {0, 10}},
  };
  for_each_arithmetic([&](auto arithmetic, const char* name) {
    using Arithmetic = decltype(arithmetic);
    for (const Case& c : cases) {
      const Conversion expected = is_dos<Arithmetic> && c.dos_differs ? c.dos : c.result;
      const Conversion r = text_to_integer<Arithmetic>(c.text);
      EXPECT_EQ(r.value, expected.value) << name << ": " << c.text;
      EXPECT_EQ(r.stop, expected.stop) << name << ": " << c.text;
    }
  });
}

TEST(ParamText, HoldsAtMost255Characters) {
  ParamText text;
  for (int i = 0; i < 300; ++i) text.append('1');
  EXPECT_EQ(text.size(), 255);
  next_param<BuildArithmetic>(text);
  EXPECT_TRUE(text.empty());
  text.append('7');
  EXPECT_EQ(next_param<BuildArithmetic>(text), 7);
}

}  // namespace
}  // namespace glimvora::ansi
