#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi/param_text.hpp"

namespace glimvora::ansi {
namespace {

TEST(NextParam, TakesFieldsOffTheFront) {
  struct Case {
    std::string before;
    std::vector<int> values;        // successive calls
    std::vector<std::string> after;  // param_text after each call
  } cases[] = {
      {"", {0, 0}, {"", ""}},
      {"5", {5}, {""}},
      {"5;10", {5, 10}, {"10", ""}},
      {";5", {0, 5}, {"5", ""}},
      {"5;", {5}, {""}},
      {"1;;3", {1, 0, 3}, {";3", "3", ""}},
      {"007", {7}, {""}},
      {"65535", {-1}, {""}},
      {"65536;2", {0, 2}, {"2", ""}},
      {"32768", {-32768}, {""}},
      {"99999", {99999 - 2 * 65536}, {""}},
      // 2^32: the last digit carries past 32 bits, so the first nine digits
      // (429496729) give the value and the tenth goes with them.
      {"4294967296", {static_cast<std::int16_t>(429496729 & 0xFFFF)}, {""}},
      {"4294967296;7", {static_cast<std::int16_t>(429496729 & 0xFFFF), 0, 7}, {";7", "7", ""}},
      // 2^32 - 1 still fits in 32 bits.
      {"4294967295", {-1}, {""}},
      // Eleven digits: value*10 wraps without a carry on the addition.
      {"12345678901", {static_cast<std::int16_t>(static_cast<std::uint32_t>(12345678901ULL) & 0xFFFF)}, {""}},
  };
  for (const Case& c : cases) {
    ParamText text;
    text.assign(c.before);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_EQ(next_param(text), c.values[i]) << '"' << c.before << "\" call " << i + 1;
      EXPECT_EQ(text.view(), c.after[i]) << '"' << c.before << "\" call " << i + 1;
    }
  }
}

// The decimal conversion as a whole text gives it: its value when every
// character was used, else 0 and the 1-based place where it stopped.
struct Conversion {
  std::uint32_t value;
  int stop;
};
Conversion text_to_integer(std::string_view text) {
  if (text.empty()) return {0, 1};
  const DigitRun run = scan_digits(text);
  if (run.taken == text.size() && run.accepted) return {run.value, 0};
  return {0, static_cast<int>(run.taken) + 1};
}

TEST(TextToInteger, StopsAtTheFirstNonDigitOrCarry) {
  struct Case {
    std::string text;
    std::uint32_t value;
    int stop;
  } cases[] = {
      {"", 0, 1},
      {"0", 0, 0},
      {"123", 123, 0},
      {";", 0, 1},
      {"12;3", 0, 3},
      {"4294967295", 4294967295u, 0},
      {"4294967296", 0, 10},
      {"42949672950", 4294967286u, 0},  // 4294967295*10 wraps to 4294967286, +0 no carry
  };
  for (const Case& c : cases) {
    const Conversion r = text_to_integer(c.text);
    EXPECT_EQ(r.value, c.value) << c.text;
    EXPECT_EQ(r.stop, c.stop) << c.text;
  }
}

TEST(ParamText, HoldsAtMost255Characters) {
  ParamText text;
  for (int i = 0; i < 300; ++i) text.append('1');
  EXPECT_EQ(text.size(), 255);
  next_param(text);
  EXPECT_TRUE(text.empty());
  text.append('7');
  EXPECT_EQ(next_param(text), 7);
}

}  // namespace
}  // namespace glimvora::ansi
