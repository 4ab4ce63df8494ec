#pragma once
#include <cstdint>

#include "console/console.hpp"

namespace glimvora::windows {

// What the console reports at start, in its own 0-based buffer coordinates.
struct ConsoleReport {
  int buffer_width = 80;
  int buffer_height = 25;
  int window_top = 0;  // first buffer row of the visible part
  int cursor_column = 0;
  int cursor_row = 0;
  std::uint16_t attribute_under_cursor = 0x07;
};

// The model's screen on the console buffer: it starts at buffer row
// origin_row, column 0.
struct StartLayout {
  console::StartState start;
  int origin_row = 0;
};

// The window covers the whole buffer: its width, and its height up to
// max_rows. A taller buffer (a console that keeps thousands of rows) is
// covered from the top of its visible part, moved so the cursor is inside.
// startup_attr is the low byte of the cell's attribute, bit 7 included.
inline constexpr int max_rows = 234;
StartLayout start_layout(const ConsoleReport& report);

}  // namespace glimvora::windows
