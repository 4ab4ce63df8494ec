#include <gtest/gtest.h>

#include <string>

#include "support/screen.hpp"

namespace glimvora::ansi {
namespace {

using testing::Screen;

TEST(CursorCommands, MoveWithinTheFixedLimits) {
  struct Case {
    int column, row;  // start
    std::string seq;
    int x, y;
  } cases[] = {
      {9, 9, "\x1b[H", 1, 1},
      {9, 9, "\x1b[5H", 1, 5},
      {9, 9, "\x1b[;5H", 5, 1},
      {9, 9, "\x1b[0;0H", 1, 1},
      {9, 9, "\x1b[30;100H", 80, 25},
      {9, 9, "\x1b[7;12f", 12, 7},
      {9, 9, "\x1b[40000H", 9, 9},  // row -25536: low 8 bits 64, off the window
      {9, 9, "\x1b[65535;3H", 9, 9},  // row -1 passes the limit and reaches goto_xy as 255
      {9, 1, "\x1b[A", 9, 1},
      {9, 5, "\x1b[10A", 9, 1},
      {9, 5, "\x1b[2A", 9, 3},
      {9, 5, "\x1b[1;2;3A", 9, 4},  // extra parameters are discarded
      {9, 25, "\x1b[B", 9, 25},
      {9, 5, "\x1b[0B", 9, 6},
      {9, 5, "\x1b[99B", 9, 25},
      {80, 5, "\x1b[C", 80, 5},
      {9, 5, "\x1b[200C", 80, 5},
      {1, 5, "\x1b[D", 1, 5},
      {9, 5, "\x1b[3D", 6, 5},
      {9, 5, "\x1b[65535A", 9, 6},   // n = -1 moves down
      {9, 5, "\x1b[65535B", 9, 4},   // and up
      {9, 25, "\x1b[65535A", 9, 25},  // row 26 is off the window
      {9, 1, "\x1b[65535B", 9, 1},    // row 0 is ignored
      {9, 5, "\x1b[65535C", 8, 5},
      {9, 5, "\x1b[65535D", 10, 5},
  };
  for (const Case& c : cases) {
    Screen s;
    s.go(c.column, c.row);
    s.feed(c.seq);
    EXPECT_EQ(s.x(), c.x) << c.seq.substr(1);
    EXPECT_EQ(s.y(), c.y) << c.seq.substr(1);
    EXPECT_EQ(s.ansi.ansi_state(), AnsiState::Normal);
    EXPECT_TRUE(s.ansi.param_text().empty());
  }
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
