#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/console.hpp"
#include "support/recording_display.hpp"
#include "support/scripted_keys.hpp"

namespace glimvora::console {
namespace {

using testing::RecordingDisplay;
using testing::ScriptedKeys;

struct Model {
  explicit Model(StartState s = {}) : console(s, display, keys) {}
  void write(std::string_view bytes) {
    for (unsigned char ch : bytes) console.write_char(ch);
  }
  std::string text(int row) const {  // 1-based row, trailing blanks cut
    std::string s;
    for (int c = 0; c < console.width(); ++c) s.push_back(static_cast<char>(console.cell(c, row - 1).glyph));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  RecordingDisplay display;
  ScriptedKeys keys;
  Console console;
};

TEST(ConsoleWriteChar, ControlBytesAndGlyphs) {
  struct Case {
    const char* name;
    int column, row;  // cursor before (1-based)
    std::string bytes;
    int x, y;              // cursor after
    std::string row_text;  // text of the row the cursor started on
    int beeps;
  } cases[] = {
      {"BEL beeps, writes nothing", 5, 3, "\a", 5, 3, "", 1},
      {"BS moves left, erases nothing", 5, 3, "ab\b", 6, 3, "    ab", 0},
      {"BS at the left column stays", 1, 3, "\b", 1, 3, "", 0},
      {"CR to column 1", 40, 3, "x\r", 1, 3, std::string(39, ' ') + "x", 0},
      {"LF keeps the column", 7, 3, "\n", 7, 4, "", 0},
      {"NUL and other controls are glyphs", 1, 3, std::string("\0\x01\x1b\x7f\xff", 5), 6, 3,
       std::string("\0\x01\x1b\x7f\xff", 5), 0},
      {"glyph at column 80 wraps to the next row", 80, 3, "z", 1, 4, std::string(79, ' ') + "z", 0},
  };
  for (const Case& c : cases) {
    Model m;
    m.console.goto_xy(c.column, c.row);
    m.write(c.bytes);
    EXPECT_EQ(m.console.where_x(), c.x) << c.name;
    EXPECT_EQ(m.console.where_y(), c.y) << c.name;
    EXPECT_EQ(m.text(c.row), c.row_text) << c.name;
    EXPECT_EQ(m.display.beeps, c.beeps) << c.name;
  }
}

TEST(ConsoleWriteChar, GlyphsTakeTheCurrentAttribute) {
  Model m;
  m.console.set_attr(0x1E);
  m.write("a");
  m.console.set_attr(0xC4);
  m.write("b");
  EXPECT_EQ(m.console.cell(0, 0), (Cell{'a', 0x1E}));
  EXPECT_EQ(m.console.cell(1, 0), (Cell{'b', 0xC4}));
}

TEST(ConsoleScroll, LineFeedOnTheBottomRowScrollsAndFillsInAttr) {
  Model m;
  m.write("top");
  m.console.goto_xy(3, 25);
  m.write("bottom");
  m.console.set_attr(0x4F);
  m.write("\n");
  EXPECT_EQ(m.console.where_x(), 9);
  EXPECT_EQ(m.console.where_y(), 25);
  EXPECT_EQ(m.text(24), "  bottom");
  EXPECT_EQ(m.text(25), "");
  for (int c = 0; c < 80; ++c) EXPECT_EQ(m.console.cell(c, 24).attr, 0x4F) << c;
  ASSERT_EQ(m.display.left.size(), 1u);
  EXPECT_EQ(m.display.left[0].glyphs.substr(0, 3), "top");
}

// Every row that leaves the window is shown to the display, in order, as it
// was at that moment, even when it is rewritten right after the scroll.
TEST(ConsoleScroll, DisplayIsToldEveryRowThatLeavesInOrder) {
  Model m;
  for (int i = 0; i < 60; ++i) {
    m.console.set_attr(static_cast<Attribute>(i));
    const std::string line = "line " + std::to_string(i);
    m.write(line);
    m.write("\r\n");
  }
  // 60 line ends from row 1: rows 1..24 are reached by 24 of them, the other
  // 36 each scroll one row out.
  ASSERT_EQ(m.display.left.size(), 36u);
  for (int i = 0; i < 36; ++i) {
    const auto& row = m.display.left[static_cast<std::size_t>(i)];
    const std::string expected = "line " + std::to_string(i);
    EXPECT_EQ(row.glyphs.substr(0, expected.size()), expected);
    EXPECT_EQ(row.glyphs.find_first_not_of(' ', expected.size()), std::string::npos);
    EXPECT_EQ(row.attrs[0], i);
    // The rest of the row is the blank it started with, or the one the
    // scroll filled it with in the attribute of the line end that did it.
    EXPECT_EQ(row.attrs[79], i >= 25 ? i - 1 : 0x07) << i;
  }
  EXPECT_EQ(m.text(1), "line 36");
  EXPECT_EQ(m.text(24), "line 59");
}

TEST(ConsoleGotoXy, IgnoresZeroAndPlacesOutsideTheWindow) {
  struct Case {
    int column, row, x, y;
  } cases[] = {
      {1, 1, 1, 1},
      {80, 25, 80, 25},
      {0, 5, 9, 9},
      {5, 0, 9, 9},
      {81, 5, 9, 9},
      {5, 26, 9, 9},
      {256 + 3, 512 + 4, 3, 4},  // low 8 bits count
      {256, 4, 9, 9},
      {-1, 4, 9, 9},  // 255: outside
  };
  for (const Case& c : cases) {
    Model m;
    m.console.goto_xy(9, 9);
    m.console.goto_xy(c.column, c.row);
    EXPECT_EQ(m.console.where_x(), c.x) << c.column << "," << c.row;
    EXPECT_EQ(m.console.where_y(), c.y) << c.column << "," << c.row;
  }
}

TEST(ConsoleClear, ScreenAndEndOfLineInAttr) {
  Model m;
  for (int r = 1; r <= 25; ++r) {
    m.console.goto_xy(1, r);
    m.write(std::string(80, 'x').substr(0, 79));
  }
  m.console.goto_xy(10, 7);
  m.console.set_attr(0x20);
  m.console.clear_eol();
  EXPECT_EQ(m.text(7), std::string(9, 'x'));
  EXPECT_EQ(m.console.cell(9, 6).attr, 0x20);
  EXPECT_EQ(m.console.cell(79, 6).attr, 0x20);
  EXPECT_EQ(m.console.cell(8, 6).attr, 0x07);
  EXPECT_EQ(m.console.where_x(), 10);

  m.console.set_attr(0x13);
  m.console.clear_screen();
  EXPECT_EQ(m.console.where_x(), 1);
  EXPECT_EQ(m.console.where_y(), 1);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) ASSERT_EQ(m.console.cell(c, r), (Cell{' ', 0x13})) << c << "," << r;
}

TEST(ConsoleColours, OperationsChangeOnlyTheirBits) {
  struct Case {
    Attribute before;
    void (*op)(Console&);
    Attribute after;
  } cases[] = {
      {0x9C, [](Console& c) { c.set_foreground(7); }, 0x17},
      {0x1F, [](Console& c) { c.set_foreground(14); }, 0x1E},
      {0x9C, [](Console& c) { c.set_background(0x0B); }, 0xBC},  // only the low 3 bits
      {0x8F, [](Console& c) { c.low_video(); }, 0x87},
      {0x81, [](Console& c) { c.high_video(); }, 0x89},
  };
  for (const Case& c : cases) {
    Model m({80, 25, 0, 0, c.before});
    EXPECT_EQ(m.console.startup_attr(), c.before);
    c.op(m.console);
    EXPECT_EQ(m.console.attr(), c.after);
  }
}

TEST(ConsoleStart, TakesSizeCursorAndAttributeFromTheBackend) {
  // A console buffer larger than the text screen, as a Windows console has.
  Model m({120, 50, 4, 30, 0x1F});
  EXPECT_EQ(m.console.window_max(), (Corner{119, 49}));
  EXPECT_EQ(m.console.where_x(), 5);
  EXPECT_EQ(m.console.where_y(), 31);
  EXPECT_EQ(m.console.attr(), 0x1F);
  m.console.goto_xy(100, 45);
  EXPECT_EQ(m.console.where_x(), 100);
  m.write("ab");
  EXPECT_EQ(m.console.cell(99, 44).glyph, 'a');
  // Untouched cells are not reported as changed.
  EXPECT_TRUE(m.console.dirty_span(0).empty());
  EXPECT_EQ(m.console.dirty_span(44).first, 99);
  EXPECT_EQ(m.console.dirty_span(44).last, 101);
}

TEST(ConsoleScroll, NarrowWindowScrollsOnlyItsColumns) {
  Model m({120, 30, 0, 0, 0x07});
  m.console.goto_xy(100, 2);
  m.write("keep");
  m.console.goto_xy(1, 2);
  m.write("moves");
  m.console.set_window_max({79, 24});
  m.console.goto_xy(1, 25);
  m.write("\n");
  EXPECT_EQ(m.text(1), "moves");
  EXPECT_EQ(m.text(2), std::string(99, ' ') + "keep");
}

TEST(ConsoleWriteGlyphs, SameEffectAsWriteCharUpToTheLastColumn) {
  Model fast, slow;
  const std::string text(100, 'q');
  fast.console.goto_xy(70, 3);
  slow.console.goto_xy(70, 3);
  const int n = fast.console.write_glyphs(reinterpret_cast<const std::uint8_t*>(text.data()), 100);
  EXPECT_EQ(n, 10);  // columns 70..79; the glyph at 80 wraps and is write_char's
  slow.write(text.substr(0, 10));
  EXPECT_EQ(fast.text(3), slow.text(3));
  EXPECT_EQ(fast.console.where_x(), slow.console.where_x());
  EXPECT_EQ(fast.console.write_glyphs(reinterpret_cast<const std::uint8_t*>(text.data()), 5), 0);
}

// With bytes to spare a run is stored by a fixed-size merge: only its own
// cells may change, wherever the run stands and however long it is, also
// at the end of the last row in storage.
TEST(ConsoleWriteGlyphs, ShortRunsChangeOnlyTheirCells) {
  struct Case {
    int column, row;  // 1-based
    int count;
  } cases[] = {{1, 1, 1},    {10, 3, 3},  {30, 7, 15},  {40, 9, 16},
               {60, 12, 17}, {75, 25, 4}, {70, 25, 16}, {79, 25, 1}};
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (const Case& c : cases) {
    Model fast, slow;
    for (Model* m : {&fast, &slow}) {
      // Every cell distinct from its neighbours, in another attribute.
      m->console.set_attr(0x1E);
      for (int r = 1; r <= 25; ++r) {
        m->console.goto_xy(1, r);
        for (int col = 0; col < 79; ++col)
          m->console.write_char(static_cast<std::uint8_t>('a' + (col + r) % 26));
      }
      m->console.set_attr(0x4F);
      m->console.goto_xy(c.column, c.row);
    }
    const int n = fast.console.write_glyphs(reinterpret_cast<const std::uint8_t*>(text.data()), c.count,
                                            static_cast<std::ptrdiff_t>(text.size()));
    slow.write(text.substr(0, static_cast<std::size_t>(n)));
    EXPECT_EQ(n, std::min(c.count, 80 - c.column)) << c.column << "," << c.row;
    for (int r = 0; r < 25; ++r)
      for (int col = 0; col < 80; ++col)
        ASSERT_EQ(fast.console.cell(col, r), slow.console.cell(col, r))
            << "run at " << c.column << "," << c.row << " of " << c.count << ": cell " << col << "," << r;
    EXPECT_EQ(fast.console.where_x(), slow.console.where_x());
  }
}

// The fixed merge of a short run: the first n cells take the glyphs in the
// attribute, the others keep what they held. Cells and glyphs are distinct
// everywhere, bytes of 80h and up included, so a cell taken or left wrongly
// shows.
struct MergeCase {
  Cell cells[glyph_merge::width];
  std::uint8_t glyphs[glyph_merge::width];
  Cell expected[glyph_merge::width];
};
MergeCase merge_case(int n, Attribute a) {
  MergeCase m{};
  for (int i = 0; i < glyph_merge::width; ++i) {
    m.cells[i] = Cell{static_cast<std::uint8_t>(0x41 + i), static_cast<Attribute>(0x10 + i)};
    m.glyphs[i] = static_cast<std::uint8_t>(0xF0 + i);
    m.expected[i] = i < n ? Cell{m.glyphs[i], a} : m.cells[i];
  }
  return m;
}
constexpr Attribute merge_attributes[] = {0x07, 0x80, 0xFF, 0x00};

TEST(GlyphMerge, PortableTakesTheFirstNCellsOnly) {
  for (Attribute a : merge_attributes) {
    for (int n = 0; n <= glyph_merge::width; ++n) {
      MergeCase m = merge_case(n, a);
      glyph_merge::portable(m.cells, m.glyphs, n, a);
      for (int i = 0; i < glyph_merge::width; ++i)
        ASSERT_EQ(m.cells[i], m.expected[i]) << "n " << n << ", cell " << i;
    }
  }
}

// The build uses the SSE2 merge where the processor has it, and the
// portable one elsewhere: they must store the same cells.
TEST(GlyphMerge, Sse2StoresWhatThePortableOneStores) {
#if defined(__SSE2__)
  for (Attribute a : merge_attributes) {
    for (int n = 0; n <= glyph_merge::width; ++n) {
      MergeCase portable = merge_case(n, a);
      MergeCase sse2 = merge_case(n, a);
      glyph_merge::portable(portable.cells, portable.glyphs, n, a);
      glyph_merge::sse2(sse2.cells, sse2.glyphs, n, a);
      for (int i = 0; i < glyph_merge::width; ++i)
        ASSERT_EQ(sse2.cells[i], portable.cells[i]) << "n " << n << ", cell " << i;
    }
  }
#else
  GTEST_SKIP() << "this processor has no SSE2: the build uses the portable merge alone";
#endif
}

TEST(ConsoleReadKey, FlushesTheDisplayFirst) {
  Model m;
  m.keys = ScriptedKeys{13};
  EXPECT_EQ(m.console.read_key(), 13);
  EXPECT_EQ(m.display.flushes, 1);
  EXPECT_EQ(m.console.read_key(), KeySource::no_keyboard);
}

TEST(ConsoleRepaint, WhatTheKeysReportIsRepaintedBeforeTheNextUpdate) {
  Model m;
  // During the wait: the screen again, then the wait goes on.
  m.keys = ScriptedKeys{KeySource::repaint_due, KeySource::repaint_due, 13};
  EXPECT_EQ(m.console.read_key(), 13);
  EXPECT_EQ(m.display.calls, "FRFRF");
  // While the file is read: at the next update, flushing or not.
  m.display.calls.clear();
  m.console.present(false);
  m.keys.repaint_asked = true;
  m.console.present(false);
  m.console.present(false);
  EXPECT_EQ(m.display.calls, "uRuu");
}

TEST(ConsolePresent, TheModelIsCleanOnceTheDisplayTookTheChanges) {
  Model m;
  m.write("ab");
  m.display.takes_changes = false;  // kept for a later update
  m.console.present(false);
  m.write("c");
  EXPECT_EQ(m.console.dirty_span(0).first, 0);
  EXPECT_EQ(m.console.dirty_span(0).last, 3);
  m.display.takes_changes = true;
  m.console.present(false);
  EXPECT_FALSE(m.console.any_dirty());
  // The display shows what came before a beep, and says so.
  m.write("d\a");
  EXPECT_FALSE(m.console.any_dirty());
  // This one leaves the changes to the update at a scroll: they move up
  // with their row.
  m.console.goto_xy(5, 25);
  m.write("e\n");
  EXPECT_EQ(m.console.dirty_span(23).first, 4);
  EXPECT_EQ(m.console.dirty_span(23).last, 5);
}

TEST(ConsoleWriteLine, TextThenCrLf) {
  Model m;
  m.console.goto_xy(5, 2);
  m.console.write_line("hi", 2);
  EXPECT_EQ(m.text(2), "    hi");
  EXPECT_EQ(m.console.where_x(), 1);
  EXPECT_EQ(m.console.where_y(), 3);
}

}  // namespace
}  // namespace glimvora::console
