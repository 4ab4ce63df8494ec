#include "dos/command_tail.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using glimvora::dos::CommandTail;

std::vector<std::string> words(const std::string& tail, int length = -1) {
  const CommandTail split(reinterpret_cast<const std::uint8_t*>(tail.data()),
                          length < 0 ? static_cast<int>(tail.size()) : length);
  std::vector<std::string> out;
  for (const char* w : split.arguments()) out.emplace_back(w);
  return out;
}

TEST(CommandTail, SplitsAtRunsOfTheBytesUpTo32AndKeepsQuotesAsText) {
  struct {
    std::string tail;
    std::vector<std::string> expected;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {" A.ANS", {"A.ANS"}},
      {" /T  ART.ANS  MORE", {"/T", "ART.ANS", "MORE"}},
      {"\t/t\tART.ANS", {"/t", "ART.ANS"}},
      // A double quote is an ordinary character: no name can hold a blank.
      {" \"MY ART.ANS\"", {"\"MY", "ART.ANS\""}},
      {" \"\"", {"\"\""}},
      // Byte 33 is the first that is not a separator; bytes above 127 are text.
      {"!A\x80\xff", {"!A\x80\xff"}},
  };
  for (const auto& c : cases) EXPECT_EQ(words(c.tail), c.expected) << c.tail;
}

TEST(CommandTail, EveryByteFrom0To32Separates) {
  for (int b = 0; b <= 32; ++b) {
    const std::string tail = std::string("A") + static_cast<char>(b) + "B";
    EXPECT_EQ(words(tail), (std::vector<std::string>{"A", "B"})) << "byte " << b;
  }
}

TEST(CommandTail, TakesAtMost127Bytes) {
  // A word ending on the 127th byte is whole; a longer length is cut there.
  const std::string tail = std::string(120, ' ') + "ABCDEFG" + "HIJ";
  EXPECT_EQ(words(tail, 127), (std::vector<std::string>{"ABCDEFG"}));
  EXPECT_EQ(words(tail, 130), (std::vector<std::string>{"ABCDEFG"}));
  EXPECT_EQ(words(tail, 126), (std::vector<std::string>{"ABCDEF"}));
  // The most words a tail can hold.
  std::string many;
  for (int i = 0; i < 64; ++i) many += "X ";
  EXPECT_EQ(words(many, 127).size(), 64u);
}

}  // namespace
