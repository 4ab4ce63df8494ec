/*
 * Draws the usage and open-failure screens on a model console and compares the resulting glyphs
 * and attributes with tables of expected text. Each case builds a fresh Model from a start state,
 * calls one show function and then reads the cells and the cursor back. Cells are addressed from
 * 0, while where_x and where_y count from 1, so the expected rows carry offsets.
 */
#include "front/screens.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/console.hpp"
#include "support/scripted_keys.hpp"

namespace glimvora::front {
namespace {

// The console is built from references to the display and the keys. Members are constructed in the
// order they are declared, so console has to stay last.
struct Model {
  explicit Model(console::StartState start) : console(start, display, keys) {}
  console::NullDisplay display;
  testing::ScriptedKeys keys;
  console::Console console;
};

// Holds the foreground alone; the background comes from the start attribute of the case, so one
// table serves them all.
struct Line {
  const char* text;
  std::uint8_t foreground;
};

// Every cell of the screen: the given lines from `first_row` on, each in its
// foreground on the background of `startup`, and nothing painted elsewhere.
void expect_screen(const console::Console& c, int first_row, const std::vector<Line>& lines,
                   console::Attribute startup) {
  for (int row = 0; row < 25; ++row) {
    // Negative above the first line and past the end of `lines` below the last; both give an empty
    // text, so all 80 cells of such a row must be blank.
    const int index = row - first_row;
    const bool text_row = index >= 0 && index < static_cast<int>(lines.size());
    const std::string text = text_row ? lines[index].text : "";
    for (int col = 0; col < 80; ++col) {
      const console::Cell cell = c.cell(col, row);
      if (col < static_cast<int>(text.size())) {
        ASSERT_EQ(cell.glyph, static_cast<std::uint8_t>(text[col])) << "row " << row << " col " << col;
        // The mask keeps the background and drops blink and the old foreground: with foreground 5,
        // a start of 0x1F gives 0x15 and 0x8F gives 0x05.
        ASSERT_EQ(cell.attr, (startup & 0x70) | lines[index].foreground) << "row " << row << " col " << col;
      } else {
        // Unpainted cells stay at 0x07 even when the start attribute is 0x1F, so a screen clear or
        // a fill to the line's end in the start colours would fail here.
        ASSERT_EQ(cell, (console::Cell{' ', 0x07})) << "row " << row << " col " << col;
      }
    }
  }
}

TEST(UsageScreen, ShowsItsLinesInTheirColoursOnTheStartBackground) {
  const std::vector<Line> lines = {
      {"Glimvora v1.0 - ANSI art viewer", 5},
      {"With thanks to all who wrote the code base this viewer builds on.", 5},
      {"", 7},
      {"USAGE: glimvora <filename>", 3},
      {"You MUST specify the extension (normally .ANS) in the filename.", 3},
      {"", 7},
      {"You may also use: glimvora /T <filename>", 3},
      {"See program documentation for more details about this mode.", 3},
      {"", 7},
      {"For more useful sysop utilities, BBS doors and more, check out", 2},
      {"glimvora.example.org - it's all free!", 2},
  };
  struct {
    console::Attribute startup;
    int cursor_column;
    int cursor_row;
    console::Attribute end_attr;
  } cases[] = {
      {0x07, 0, 0, 0x07},
      {0x1F, 0, 0, 0x17},
      {0x8F, 0, 0, 0x07},   // blink cleared by the first colour change
      {0x07, 37, 4, 0x07},  // the first line end only ends the cursor's line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "startup " << int(c.startup) << " row " << c.cursor_row);
    Model m({80, 25, c.cursor_column, c.cursor_row, c.startup});
    show_usage(m.console);
    // The usage text opens with a line end, so its first line lands one row below the starting
    // cursor, at column 0 even when the cursor began at column 37.
    expect_screen(m.console, c.cursor_row + 1, lines, c.startup);
    EXPECT_EQ(m.console.where_x(), 1);
    // From row 0 the eleven lines fill rows 1 to 11 and the cursor ends on row 13, which where_y
    // reports as 14.
    EXPECT_EQ(m.console.where_y(), c.cursor_row + 14);
    EXPECT_EQ(m.console.attr(), c.end_attr);
  }
}

// Starting on row 24, the cursor would end 13 rows lower, so the screen scrolls 13 times: the
// first line, due on row 25, ends on row 12, and the last, due on row 35, on row 22.
TEST(UsageScreen, FromTheBottomRowScrollsItsLinesOntoTheBottomRows) {
  Model m({80, 25, 0, 24, 0x1F});
  show_usage(m.console);
  EXPECT_EQ(m.console.where_y(), 25);
  const struct {
    int row;
    const char* text;
    console::Attribute attr;
  } rows[] = {{12, "Glimvora v1.0 - ANSI art viewer", 0x15},
              {15, "USAGE: glimvora <filename>", 0x13},
              {22, "glimvora.example.org - it's all free!", 0x12}};
  for (const auto& r : rows) {
    for (int col = 0; r.text[col] != '\0'; ++col) {
      ASSERT_EQ(m.console.cell(col, r.row).glyph, static_cast<std::uint8_t>(r.text[col])) << r.text;
      ASSERT_EQ(m.console.cell(col, r.row).attr, r.attr) << r.text;
    }
  }
  // The rows that scrolled in are blanks in the attribute of their moment.
  EXPECT_EQ(m.console.cell(0, 14), (console::Cell{' ', 0x15}));
  // The last scroll comes after the foreground has gone back to 7, hence 0x17 here against 0x15 on
  // row 14.
  EXPECT_EQ(m.console.cell(79, 24), (console::Cell{' ', 0x17}));
}

// The fixed prefix has 50 bytes. A name of 204 and the full stop make exactly 255; with 205 the
// name alone fills the limit, and longer names are cut to 205.
TEST(OpenFailureScreen, CutsTheMessageLineAt255BytesAndWrapsIt) {
  const std::string prefix = "Glimvora: There has been a problem trying to open ";
  struct {
    std::size_t name_length;
    std::size_t shown_name_bytes;
    bool full_stop;
    int request_row;  // 0-based; the message starts on row 1
  } cases[] = {
      {5, 5, true, 3},      {28, 28, true, 3},    // 79 bytes: one row
      {29, 29, true, 4},                          // exactly 80: the wrap leaves an extra empty row
      {30, 30, true, 4},    {204, 204, true, 6},  // 255 bytes, full stop included
      {205, 205, false, 6},                       // the full stop is the first to go
      {255, 205, false, 6}, {400, 205, false, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "name of " << c.name_length << " bytes");
    std::string name;
    // A repeating alphabet makes a lost or shifted byte visible, which a run of one letter would
    // hide.
    for (std::size_t i = 0; i < c.name_length; ++i) name.push_back(static_cast<char>('a' + i % 26));
    const std::string message = prefix + name.substr(0, c.shown_name_bytes) + (c.full_stop ? "." : "");
    // Guards the table itself: a wrong shown_name_bytes would otherwise expect more than the limit
    // allows.
    ASSERT_LE(message.size(), 255u);

    Model m({80, 25, 0, 0, 0x1F});
    show_open_failure(m.console, name);
    for (std::size_t i = 0; i < message.size(); ++i) {
      // Byte 80 belongs at column 0 of row 2, because the message starts on row 1 and wraps every
      // 80 columns.
      const auto cell = m.console.cell(static_cast<int>(i % 80), 1 + static_cast<int>(i / 80));
      ASSERT_EQ(cell.glyph, static_cast<std::uint8_t>(message[i])) << i;
      ASSERT_EQ(cell.attr, 0x1C) << i;
    }
    // Nothing after the message on its last row, nor on the rows up to the request.
    for (std::size_t i = message.size(); i < 80u * (c.request_row - 1); ++i)
      ASSERT_EQ(m.console.cell(static_cast<int>(i % 80), 1 + static_cast<int>(i / 80)).glyph, ' ') << i;
    const std::string request = "Please to check that the filename is correct and if the file exists.";
    for (std::size_t i = 0; i < request.size(); ++i) {
      const auto cell = m.console.cell(static_cast<int>(i), c.request_row);
      ASSERT_EQ(cell.glyph, static_cast<std::uint8_t>(request[i])) << i;
      ASSERT_EQ(cell.attr, 0x1E) << i;
    }
    EXPECT_EQ(m.console.where_x(), 1);
    // One line end follows the request, so the cursor is on row request_row + 1, counted from 0.
    EXPECT_EQ(m.console.where_y(), c.request_row + 2);
    EXPECT_EQ(m.console.attr(), 0x17);
  }
}

}  // namespace
}  // namespace glimvora::front
