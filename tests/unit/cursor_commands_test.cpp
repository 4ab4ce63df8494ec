#include <gtest/gtest.h>

#include <string>

#include "support/arithmetics.hpp"
#include "support/screen.hpp"

namespace glimvora::ansi {
namespace {

using testing::BasicScreen;
using testing::for_each_arithmetic;
using testing::is_dos;
using testing::Screen;

TEST(CursorCommands, MoveWithinTheFixedLimits) {
  struct Place {
    int x, y;
  };
  struct Case {
    int column, row;  // start
    std::string seq;
    Place after;
    const char* dos_differs = nullptr;  // why the DOS build moves otherwise
    Place dos = {};
  } cases[] = {
      {9, 9, "\x1b[H", {1, 1}},
      {9, 9, "\x1b[5H", {1, 5}},
      {9, 9, "\x1b[;5H", {5, 1}},
      {9, 9, "\x1b[0;0H", {1, 1}},
      {9, 9, "\x1b[30;100H", {80, 25}},
      {9, 9, "\x1b[7;12f", {12, 7}},
      {9, 9, "\x1b[40000H", {9, 9}},    // row -25536: low 8 bits 64, off the window
      {9, 9, "\x1b[65535;3H", {9, 9}},  // row -1 passes the limit and reaches goto_xy as 255
      {9, 1, "\x1b[A", {9, 1}},
      {9, 5, "\x1b[10A", {9, 1}},
      {9, 5, "\x1b[2A", {9, 3}},
      {9, 5, "\x1b[1;2;3A", {9, 4}},  // extra parameters are discarded
      {9, 25, "\x1b[B", {9, 25}},
      {9, 5, "\x1b[0B", {9, 6}},
      {9, 5, "\x1b[99B", {9, 25}},
      {80, 5, "\x1b[C", {80, 5}},
      {9, 5, "\x1b[200C", {80, 5}},
      {1, 5, "\x1b[D", {1, 5}},
      {9, 5, "\x1b[3D", {6, 5}},
      {9, 5, "\x1b[65535A", {9, 6}},    // n = -1 moves down
      {9, 5, "\x1b[65535B", {9, 4}},    // and up
      {9, 25, "\x1b[65535A", {9, 25}},  // row 26 is off the window
      {9, 1, "\x1b[65535B", {9, 1}},    // row 0 is ignored
      {9, 5, "\x1b[65535C", {8, 5}},
      {9, 5, "\x1b[65535D", {10, 5}},
      {9, 5, "\x1b[32760B", {9, 25}},  // 32765 still fits in 16 bits
      // Parameters just below 32768: in 16 bits the sum or difference
      // wraps to a negative number, which passes the limit it is tested
      // against and reaches goto_xy as its low 8 bits.
      {9, 5, "\x1b[32767B", {9, 25}, "5 + 32767 is -32764 in 16 bits, low 8 bits 4", {9, 4}},
      {9, 5, "\x1b[32767C", {80, 5}, "9 + 32767 is -32760 in 16 bits, low 8 bits 8", {8, 5}},
      // 32768 is n = -32768: the difference is 32773 (low 8 bits 5) or,
      // in 16 bits, -32763, below row 1.
      {9, 5, "\x1b[32768A", {9, 5}, "5 + 32768 is -32763 in 16 bits", {9, 1}},
      {9, 5, "\x1b[32768D", {9, 5}, "9 + 32768 is -32759 in 16 bits", {1, 5}},
      // The conversion: 2^31 + 31 is 31 in 16 bits, or 0 for DOS.
      {9, 9, "\x1b[2147483679H", {1, 25}, "digits worth 2^31 or more give 0", {1, 1}},
  };
  for_each_arithmetic([&](auto arithmetic, const char* name) {
    using Arithmetic = decltype(arithmetic);
    for (const Case& c : cases) {
      const Place& expected = is_dos<Arithmetic> && c.dos_differs ? c.dos : c.after;
      BasicScreen<Arithmetic> s;
      s.go(c.column, c.row);
      s.feed(c.seq);
      EXPECT_EQ(s.x(), expected.x) << name << ": " << c.seq.substr(1);
      EXPECT_EQ(s.y(), expected.y) << name << ": " << c.seq.substr(1);
      EXPECT_EQ(s.ansi.ansi_state(), AnsiState::Normal);
      EXPECT_TRUE(s.ansi.param_text().empty());
    }
  });
}

TEST(EraseCommands, EveryVariantClearsTheWholeWindowOrToTheRightEdge) {
  for (const char* j : {"\x1b[J", "\x1b[0J", "\x1b[1J", "\x1b[2J"}) {
    Screen s;
    s.feed("abc\x1b[41m");
    s.go(30, 12);
    s.feed(j);
    EXPECT_EQ(s.x(), 1) << j + 1;
    EXPECT_EQ(s.y(), 1) << j + 1;
    EXPECT_EQ(s.text(1), "") << j + 1;
    EXPECT_EQ(s.attr_at(80, 25), 0x47) << j + 1;
  }
  for (const char* k : {"\x1b[K", "\x1b[1K", "\x1b[2K"}) {
    Screen s;
    s.feed(std::string(80, 'k'));
    s.go(11, 1);
    s.feed(std::string("\x1b[42m") + k);
    EXPECT_EQ(s.text(1), std::string(10, 'k')) << k + 1;
    EXPECT_EQ(s.attr_at(11, 1), 0x27) << k + 1;
    EXPECT_EQ(s.attr_at(10, 1), 0x07) << k + 1;
    EXPECT_EQ(s.x(), 11) << k + 1;
  }
}

TEST(SaveRestore, PlaceSurvivesScrollingAndStartsUnset) {
  Screen s;
  s.go(7, 7);
  s.feed("\x1b[u");
  EXPECT_EQ(s.x(), 7) << "restore before any save does nothing";
  EXPECT_EQ(s.y(), 7);

  s.go(12, 20);
  s.feed("\x1b[s");
  s.go(1, 25);
  s.feed("\n\n\n");
  s.go(3, 3);
  s.feed("\x1b[u");
  EXPECT_EQ(s.x(), 12);
  EXPECT_EQ(s.y(), 20);
}

}  // namespace
}  // namespace glimvora::ansi
