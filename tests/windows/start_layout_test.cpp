// Where the model's screen stands on the console buffer at start.
#include <gtest/gtest.h>

#include "windows/start_layout.hpp"

namespace glimvora::windows {
namespace {

// The origin begins at the visible top and shifts as little as needed to keep the covered rows in
// the buffer and the cursor among them. With 9001 rows and the top at 8990, the last possible
// origin is 9001 - 234 = 8767. With the cursor on row 500 and the top at 0, it is 500 - 233 = 267.
TEST(StartLayout, TheWindowCoversTheBufferUpTo234RowsWithTheCursorInside) {
  const struct {
    const char* what;
    // The order is width, height, first visible row, cursor column, cursor row, attribute.
    ConsoleReport report;
    // The expected row counts from the origin, not from the buffer's top: 5010 - 4990 gives 20.
    int width, height, origin, column, row;
    int startup_attr;
  } cases[] = {
      {"an 80 x 25 console", {80, 25, 0, 5, 7, 0x07}, 80, 25, 0, 5, 7, 0x07},
      {"a 50-row buffer", {80, 50, 0, 0, 49, 0x1F}, 80, 50, 0, 0, 49, 0x1F},
      {"a wide buffer", {132, 43, 0, 100, 2, 0x07}, 132, 43, 0, 100, 2, 0x07},
      {"234 rows at most", {80, 234, 0, 0, 233, 0x07}, 80, 234, 0, 0, 233, 0x07},
      {"a deep buffer from its visible top", {120, 9001, 4990, 0, 5010, 0x07}, 120, 234, 4990, 0, 20, 0x07},
      {"a deep buffer near its end", {120, 9001, 8990, 0, 9000, 0x07}, 120, 234, 8767, 0, 233, 0x07},
      {"the cursor above the visible part", {80, 300, 200, 0, 10, 0x07}, 80, 234, 10, 0, 0, 0x07},
      {"the cursor below the covered rows", {80, 1000, 0, 0, 500, 0x07}, 80, 234, 267, 0, 233, 0x07},
      {"bit 7 of the cell's attribute is kept", {80, 25, 0, 0, 0, 0x9C}, 80, 25, 0, 0, 0, 0x9C},
      {"only the low byte counts", {80, 25, 0, 0, 0, 0x84F1}, 80, 25, 0, 0, 0, 0xF1},
      {"a buffer wider than a corner can count", {300, 25, 0, 0, 0, 0x07}, 255, 25, 0, 0, 0, 0x07},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const StartLayout layout = start_layout(c.report);
    EXPECT_EQ(layout.start.width, c.width);
    EXPECT_EQ(layout.start.height, c.height);
    // The origin stands outside start, the part handed to the model, so the model's rows begin at
    // 0 wherever the window lies in the buffer.
    EXPECT_EQ(layout.origin_row, c.origin);
    EXPECT_EQ(layout.start.cursor_column, c.column);
    EXPECT_EQ(layout.start.cursor_row, c.row);
    EXPECT_EQ(layout.start.startup_attr, c.startup_attr);
  }
}

TEST(StartLayout, TheModelStartsInTheCellsAttributeWithTheWindowOverTheBuffer) {
  // A 50-row buffer: the window is 80 x 50 (until the first guarded write).
  const StartLayout layout = start_layout({80, 50, 0, 0, 0, 0x9E});
  console::NullDisplay display;
  struct NoKeys : console::KeySource {
    int read_key() override { return no_keyboard; }
  } keys;
  console::Console console(layout.start, display, keys);
  EXPECT_EQ(console.attr(), 0x9E);
  EXPECT_EQ(console.startup_attr(), 0x9E);
  // Corners count from 0, so 80 x 50 ends at 79, 49.
  EXPECT_EQ(console.window_max(), (console::Corner{79, 49}));
}

}  // namespace
}  // namespace glimvora::windows
