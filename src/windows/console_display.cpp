/*
 * Copies the model's cells onto a Windows console screen buffer. update() chooses what to send,
 * either the whole screen after repaint() or the dirty span of each row, and write_row() sends it
 * one row at a time through the shared buffer row_. scrolling() shifts what the console already
 * shows. Model rows become buffer rows by adding origin_row_.
 */
#include "windows/console_display.hpp"

#include <algorithm>

#include "console/console.hpp"

namespace glimvora::windows {

namespace {
SHORT coordinate(int n) { return static_cast<SHORT>(n); }
}  // namespace

// row_ gets the model's greatest width once, so write_row() never has to grow it.
ConsoleDisplay::ConsoleDisplay(HANDLE output, const CellGlyphs& glyphs, int origin_row)
    : output_(output), glyphs_(glyphs), origin_row_(origin_row), row_(console::Console::max_side) {}

bool ConsoleDisplay::update(console::Console& console, bool flush) {
  if (repaint_all_) {
    for (int r = 0; r < console.height(); ++r) write_row(console, r, 0, console.width());
    repaint_all_ = false;
  } else if (console.any_dirty()) {
    for (int r = 0; r < console.height(); ++r) {
      const console::Span span = console.dirty_span(r);
      if (!span.empty()) write_row(console, r, span.first, span.last);
    }
  }
  // Without flush the console's cursor stays where it was, even though cells have changed.
  if (flush) place_cursor(console);
  return true;
}

void ConsoleDisplay::write_row(const console::Console& console, int row, int first, int last) {
  CHAR_INFO* cells = row_.data();
  const console::Cell* from = console.row(row);
  for (int c = first; c < last; ++c) {
    // Cells are packed from index 0 whatever the starting column. For first 10 and last 13,
    // entries 0 to 2 are filled and the region is columns 10 to 12, because last is exclusive and
    // the region's right edge is inclusive.
    cells[c - first].Char.UnicodeChar = static_cast<WCHAR>(glyphs_[from[c].glyph]);
    cells[c - first].Attributes = from[c].attr;
  }
  const int y = origin_row_ + row;
  SMALL_RECT region{coordinate(first), coordinate(y), coordinate(last - 1), coordinate(y)};
  // Cells beyond the buffer's edge are clipped by the console.
  WriteConsoleOutputW(output_, cells, COORD{coordinate(last - first), 1}, COORD{0, 0}, &region);
}

bool ConsoleDisplay::scrolling(console::Console& console) {
  const console::Corner low = console.window_min();
  const console::Corner high = console.window_max();
  const int right = std::min<int>(high.column, console.width() - 1);
  const SMALL_RECT window{coordinate(low.column), coordinate(origin_row_ + low.row), coordinate(right),
                          coordinate(origin_row_ + high.row)};
  // Everything but the top row moves up by one. With window rows 0 to 24, rows 1 to 24 land on 0
  // to 23 and row 24 is filled with blanks; the clip rectangle keeps cells outside the window
  // untouched.
  const SMALL_RECT moved{window.Left, coordinate(window.Top + 1), window.Right, window.Bottom};
  CHAR_INFO fill;
  fill.Char.UnicodeChar = L' ';
  fill.Attributes = console.attr();
  ScrollConsoleScreenBufferW(output_, &moved, &window, COORD{window.Left, window.Top}, &fill);
  return false;
}

// What was written before the BEL shows before the beep sounds.
bool ConsoleDisplay::beep(console::Console& console) {
  update(console, false);
  MessageBeep(MB_OK);
  return true;
}

void ConsoleDisplay::place_cursor(const console::Console& console) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(output_, &info)) return;
  // Past the last column (after the bottom-right write) it stands on the
  // last one.
  const int column = std::min<int>(console.cursor_column(), info.dwSize.X - 1);
  // The size is asked for afresh on each call, so the limit holds after a resize too.
  const int row = std::min<int>(origin_row_ + console.cursor_row(), info.dwSize.Y - 1);
  SetConsoleCursorPosition(output_, COORD{coordinate(column), coordinate(row)});
}

}  // namespace glimvora::windows
