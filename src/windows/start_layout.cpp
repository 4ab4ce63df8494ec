/*
 * Places the model's screen on the console buffer, keeping the cursor inside it.
 */
#include "windows/start_layout.hpp"

#include <algorithm>

namespace glimvora::windows {

StartLayout start_layout(const ConsoleReport& report) {
  StartLayout layout;
  const int width = std::clamp(report.buffer_width, 1, console::Console::max_side);
  const int height = std::clamp(report.buffer_height, 1, max_rows);
  const int last_origin = std::max(report.buffer_height - height, 0);
  int origin = std::clamp(report.window_top, 0, last_origin);
  if (report.cursor_row < origin) origin = report.cursor_row;
  // The shift is the smallest that puts the cursor on the last row. With 1000 buffer rows, window
  // top 500 and cursor row 800, origin becomes 567 and the model's cursor row 233.
  if (report.cursor_row >= origin + height) origin = report.cursor_row - height + 1;
  layout.origin_row = std::clamp(origin, 0, last_origin);
  layout.start.width = width;
  layout.start.height = height;
  layout.start.cursor_column = report.cursor_column;
  layout.start.cursor_row = report.cursor_row - layout.origin_row;
  layout.start.startup_attr = static_cast<console::Attribute>(report.attribute_under_cursor & 0xFF);
  return layout;
}

}  // namespace glimvora::windows
