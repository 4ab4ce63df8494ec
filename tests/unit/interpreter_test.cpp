/*
 * Checks the escape-sequence interpreter from outside: byte strings go into a simulated screen,
 * then cursor, text, attributes, parser state, scrolled-out rows and beeps are compared with
 * expected values. The table tests build a new screen per case, because parser state and cursor
 * carry over from one feed to the next. Places are 1-based, and column 81 of the bottom row stands
 * for the position after a write to the last cell. The final test needs no expected screen: it
 * compares one long stream, cut in two at each possible point, with a reference run.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/arithmetics.hpp"
#include "support/screen.hpp"

namespace glimvora::ansi {
namespace {

using testing::BasicScreen;
using testing::for_each_arithmetic;
using testing::Screen;

// An ESC that is not followed by [ takes the next byte with it. So in ESC ESC [ 0 m the second ESC
// is that next byte, and the remaining [0m is printed as three glyphs, leaving the cursor at
// column 4.
TEST(StateMachine, SequencesAndTheBytesTheyDrop) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string row1;  // text of row 1 afterwards
    int x;             // cursor column afterwards, row 1
    // Normal after a finished or broken-off sequence; Escape or Params when the input stops
    // midway, so that a later feed can go on from there.
    AnsiState state;
  } cases[] = {
      {"ESC then any byte but [ drops both",
       "\x1b"
       "ab",
       "b", 2, AnsiState::Normal},
      {"ESC ESC [ 0 m drops the two ESCs", "\x1b\x1b[0m", "[0m", 4, AnsiState::Normal},
      {"? ends a sequence and is dropped", "\x1b[?7h", "7h", 3, AnsiState::Normal},
      {"CR inside a sequence only ends it", "ab\x1b[\rc", "abc", 4, AnsiState::Normal},
      {"LF inside a sequence only ends it", "ab\x1b[3\nc", "abc", 4, AnsiState::Normal},
      {"FF inside a sequence only ends it",
       "ab\x1b[\x0c"
       "c",
       "abc", 4, AnsiState::Normal},
      {"TAB inside a sequence only ends it", "ab\x1b[\tc", "abc", 4, AnsiState::Normal},
      {"ESC inside a sequence ends it, dropped", "a\x1b[1\x1b[Cb", "a[Cb", 5, AnsiState::Normal},
      {"upper-case M is not a command", "\x1b[31Mx", "x", 2, AnsiState::Normal},
      {"ESC [ at the end writes nothing", "ab\x1b[", "ab", 3, AnsiState::Params},
      {"ESC at the end writes nothing", "ab\x1b", "ab", 3, AnsiState::Escape},
      {"intermediate-looking bytes end it",
       "\x1b[ q"
       "x",
       "qx", 3, AnsiState::Normal},
  };
  for (const Case& c : cases) {
    Screen s;
    s.feed(c.bytes);
    EXPECT_EQ(s.text(1), c.row1) << c.name;
    EXPECT_EQ(s.x(), c.x) << c.name;
    EXPECT_EQ(s.y(), 1) << c.name;
    EXPECT_EQ(s.ansi.ansi_state(), c.state) << c.name;
  }
}

// The clear uses the attribute in force: 44 turns 0x07 into 0x17, and both opposite corners must
// show it.
TEST(StateMachine, FormFeedClearsInAttrAndHomes) {
  Screen s;
  s.feed("abc\x1b[44m");
  s.go(10, 10);
  s.feed("\x0c");
  EXPECT_EQ(s.x(), 1);
  EXPECT_EQ(s.y(), 1);
  EXPECT_EQ(s.text(1), "");
  EXPECT_EQ(s.attr_at(1, 1), 0x17);
  EXPECT_EQ(s.attr_at(80, 25), 0x17);
}

// The stops are columns 8, 16 and so on up to 80, counted from 1. A cursor already on a stop moves
// to the next, so 8 gives 16, while 80 has none left and stays.
TEST(StateMachine, TabGoesToTheNextMultipleOfEight) {
  struct Case {
    int from, to;
  } cases[] = {{1, 8}, {7, 8}, {8, 16}, {9, 16}, {72, 80}, {79, 80}, {80, 80}};
  for (const Case& c : cases) {
    Screen s;
    s.feed("xxxxxxxxxxxxxxxx");
    s.go(c.from, 3);
    s.feed("\t");
    EXPECT_EQ(s.x(), c.to) << c.from;
    EXPECT_EQ(s.y(), 3) << c.from;
    EXPECT_EQ(s.text(1), "xxxxxxxxxxxxxxxx") << "cells passed over keep their contents";
  }
  Screen s;  // from column 81, after the bottom-right write
  s.go(80, 25);
  s.feed("z\t");
  EXPECT_EQ(s.x(), 81);
  EXPECT_EQ(s.y(), 25);
}

// The 80th glyph already wraps to row 5, column 1. CR then changes nothing and LF moves on to row
// 6, so row 5 is never written.
TEST(StateMachine, EightyGlyphsThenCrLfSkipARow) {
  Screen s;
  s.go(1, 5);
  s.feed("old row five");
  s.go(1, 4);
  s.feed(std::string(80, '#') + "\r\n" + "next");
  EXPECT_EQ(s.text(4), std::string(80, '#'));
  EXPECT_EQ(s.text(5), "old row five") << "the skipped row keeps its contents";
  EXPECT_EQ(s.text(6), "next");
}

TEST(BottomRightGuard, CornerWriteStopsAtColumn81WithoutScrolling) {
  Screen s;
  s.feed("top");
  s.go(80, 25);
  s.feed("Z");
  EXPECT_EQ(s.text(25), std::string(79, ' ') + "Z");
  EXPECT_EQ(s.text(1), "top") << "no scroll";
  EXPECT_EQ(s.x(), 81);
  EXPECT_EQ(s.y(), 25);
  // The corner is zero-based, so this is the full 80 by 25 window. It has to be whole after the
  // guarded write, since scrolling and goto_xy both depend on it.
  EXPECT_EQ(s.console.window_max(), (console::Corner{79, 24}));

  s.feed("Q");  // not shown; wraps and scrolls
  EXPECT_EQ(s.x(), 1);
  EXPECT_EQ(s.y(), 25);
  EXPECT_EQ(s.text(24), std::string(79, ' ') + "Z");
  EXPECT_EQ(s.text(25), "");
  EXPECT_EQ(s.text(1), "");
  ASSERT_EQ(s.display.left.size(), 1u);
  EXPECT_EQ(s.display.left[0].glyphs.substr(0, 3), "top");
}

// Moves that keep column 81 are refused because goto_xy ignores places outside the window. Forward
// is limited to 80 and back computes 81 - 1 = 80, so both land inside.
TEST(BottomRightGuard, ControlsFromColumn81) {
  struct Case {
    const char* name;
    std::string bytes;
    int x, y;
    // Rows that left the window, counted after both the Z and the case's bytes; 0 therefore also
    // shows that Z itself did not scroll.
    std::size_t scrolls;
  } cases[] = {
      {"CR to column 1", "\r", 1, 25, 0},
      {"BS to column 80", "\b", 80, 25, 0},
      {"LF scrolls, column stays 81", "\n", 81, 25, 1},
      {"BEL does not move", "\a", 81, 25, 0},
      {"up is rejected", "\x1b[A", 81, 25, 0},
      {"down is rejected", "\x1b[B", 81, 25, 0},
      {"forward goes to 80", "\x1b[C", 80, 25, 0},
      {"back goes to 80", "\x1b[D", 80, 25, 0},
      {"restore of the saved 81 is ignored", "\x1b[s\x1b[1;1H\x1b[u", 1, 1, 0},
  };
  for (const Case& c : cases) {
    Screen s;
    s.go(80, 25);
    s.feed("Z");
    s.feed(c.bytes);
    EXPECT_EQ(s.x(), c.x) << c.name;
    EXPECT_EQ(s.y(), c.y) << c.name;
    EXPECT_EQ(s.display.left.size(), c.scrolls) << c.name;
  }
  Screen s;  // clear to end of line clears nothing from column 81
  s.go(79, 25);
  s.feed("YZ\x1b[44m\x1b[K");
  EXPECT_EQ(s.text(25), std::string(78, ' ') + "YZ");
  // Z was written before the 44, so 0x07 here proves that the erase left the last cell alone;
  // clearing it would have given 0x17.
  EXPECT_EQ(s.attr_at(80, 25), 0x07);
}

TEST(ParamTextLimit, ExtraParameterCharactersAreDroppedAndTheCommandRuns) {
  Screen s;
  // 253 zeros then "12": 255 characters; the rest would make it row 1.
  s.feed("\x1b[" + std::string(253, '0') + "12" + ";;;;99" + "H");
  EXPECT_EQ(s.y(), 12);
  EXPECT_EQ(s.x(), 1);
  EXPECT_EQ(s.ansi.ansi_state(), AnsiState::Normal);
  EXPECT_TRUE(s.ansi.param_text().empty());

  // With no final byte the sequence stays open and its text can still be inspected: of 300 digits,
  // 255 are kept.
  Screen t;
  t.feed("\x1b[" + std::string(300, '7'));
  EXPECT_EQ(t.ansi.param_text().size(), 255);
}

// feed() with its quick paths must give the same screen as byte by byte,
// wherever a stream is split, in each build's arithmetic.
TEST(Feed, SameAsByteByByteAtEverySplit) {
  std::string art =
      "\x1b[2J\x1b[1;33;44mHello\tworld\x1b[0m\r\n" + std::string(85, 'w') + "\x1b[25;75Hcorner!!xy" +
      "\x1b[5;5H\x1b[7mrev\x1b[s\x1b[10Cmid\x1b[u\x1b[Kcut\x1b" + "x\x1b[?25l\a\b\x0c" + "after ff" +
      std::string("\0\x01\xff", 3) + "\x1b[24;1H" + std::string(170, 'L') + "\n\n\x1b[25;80Hq" +
      // Colour changes past what feed takes in one look (a long list, a
      // trailing ';', one that turns out to be a move), and long fields,
      // where the builds' arithmetic differs.
      "\x1b[65567mA\x1b[" + std::string(40, '0') + "1;" + std::string(30, '3') + ";44mB\x1b[1;31;mC" +
      "\x1b[0;1;5;7;30;31;32;33;34;35;36;37;40;41;42;43;44;45;46;47;1;5;7;0;33;44mD\x1b[3;44HE" +
      "\x1b[2147483679mF\x1b[2684354870;5mG\x1b[4294967327;44mH\x1b[10;10H\x1b[32767BI\x1b[32768DJ";
  for_each_arithmetic([&](auto arithmetic, const char* name) {
    using Arithmetic = decltype(arithmetic);
    BasicScreen<Arithmetic> reference;
    reference.feed(art);
    // Both ends are included: split 0 and split art.size() pass the whole stream in one block
    // beside an empty one, and the cuts between them also fall inside sequences.
    for (std::size_t split = 0; split <= art.size(); ++split) {
      BasicScreen<Arithmetic> s;
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(art.data());
      s.ansi.feed(bytes, split);
      s.ansi.feed(bytes + split, art.size() - split);
      // ASSERT returns from the lambda, so the first difference ends the run for this arithmetic
      // instead of repeating itself for every later cell and split.
      ASSERT_EQ(s.x(), reference.x()) << name << ", split " << split;
      ASSERT_EQ(s.y(), reference.y()) << name << ", split " << split;
      for (int r = 1; r <= 25; ++r) {
        ASSERT_EQ(s.text(r), reference.text(r)) << name << ", split " << split << " row " << r;
        for (int c = 1; c <= 80; ++c)
          ASSERT_EQ(s.attr_at(c, r), reference.attr_at(c, r)) << name << ", split " << split;
      }
      // Scrolls and beeps leave no sure trace in the final cells, so they are compared by count.
      ASSERT_EQ(s.display.left.size(), reference.display.left.size()) << name << ", split " << split;
      ASSERT_EQ(s.display.beeps, reference.display.beeps) << name << ", split " << split;
    }
  });
}

}  // namespace
}  // namespace glimvora::ansi
