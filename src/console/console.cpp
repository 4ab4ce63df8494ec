/*
 * Applies output, cursor moves and erasing to the cell model, and leaves showing the result to the
 * display. Bytes enter through write_char; a wrap or LF on the window's last row ends in
 * scroll_window. Cells are reached through row_index_, and writing them widens the row's dirty
 * span, which lasts until the display reports it took the changes. A full-width scroll only
 * reorders rows and blanks one.
 */
#include "console/console.hpp"

#include <algorithm>
#include <cstring>

namespace glimvora::console {

namespace {
// The window the cursor commands know is 80 x 25 at least, so the model
// always holds it; a smaller real screen shows what fits.
int clamp_side(int n, int least) { return std::clamp(n, least, Console::max_side); }
}  // namespace

Console::Console(const StartState& start, Display& display, KeySource& keys)
    : display_(display),
      keys_(keys),
      width_(clamp_side(start.width, 80)),
      height_(clamp_side(start.height, 25)),
      cells_(new Cell[static_cast<std::size_t>(width_) * height_ + merge_width]),  // blanks in 07h
      cursor_column_(std::clamp(start.cursor_column, 0, width_ - 1)),
      cursor_row_(std::clamp(start.cursor_row, 0, height_ - 1)),
      attr_(start.startup_attr),
      startup_attr_(start.startup_attr),
      window_min_{0, 0},
      window_max_{static_cast<std::uint8_t>(width_ - 1), static_cast<std::uint8_t>(height_ - 1)} {
  // Starts as the identity. Later rotations only permute it, so no two screen rows share storage.
  for (int r = 0; r < height_; ++r) row_index_[r] = static_cast<std::uint8_t>(r);
}

void Console::mark_clean() {
  if (!any_dirty_) return;
  // Spans are indexed by storage row, and those stay below height_ however the rows are rotated.
  std::fill(dirty_.begin(), dirty_.begin() + height_, Span{});  // only rows in use
  any_dirty_ = false;
}

void Console::blank(int screen_row, int first, int last) {
  // Callers pass the window's right edge plus one, which may lie beyond the screen.
  last = std::min(last, width_);
  if (first >= last) return;
  Cell* row = row_ptr(screen_row);
  std::fill(row + first, row + last, Cell{' ', attr_});
  mark_dirty(screen_row, first, last);
}

void Console::put_glyph(std::uint8_t glyph) {
  // A glyph past the screen's last column is neither stored nor shown; the
  // cursor still advances.
  if (cursor_column_ < width_) {
    row_ptr(cursor_row_)[cursor_column_] = Cell{glyph, attr_};
    mark_dirty(cursor_row_, cursor_column_, cursor_column_ + 1);
  }
  ++cursor_column_;
  // The wrap happens at once: a glyph in column 79 of an 80-column window leaves the cursor at
  // column 0 of the next row.
  if (cursor_column_ > window_max_.column) {
    cursor_column_ = window_min_.column;
    line_feed();
  }
}

void Console::write_char(std::uint8_t ch) {
  if (!is_control(ch)) {
    put_glyph(ch);
    return;
  }
  switch (static_cast<Control>(ch)) {  // a case for every control
    case Control::bell:
      if (display_.beep(*this)) mark_clean();
      break;
    case Control::backspace:
      if (cursor_column_ > window_min_.column) --cursor_column_;
      break;
    case Control::line_feed: line_feed(); break;
    case Control::carriage_return: cursor_column_ = window_min_.column; break;
  }
}

void Console::write_line(const char* text, int length) {
  for (int i = 0; i < length; ++i) write_char(static_cast<std::uint8_t>(text[i]));
  write_char(static_cast<std::uint8_t>(Control::carriage_return));
  write_char(static_cast<std::uint8_t>(Control::line_feed));
}

void Console::line_feed() {
  if (cursor_row_ < window_max_.row) {
    ++cursor_row_;
  } else {
    scroll_window();
  }
}

void Console::scroll_window() {
  if (display_.scrolling(*this)) mark_clean();
  const int top = window_min_.row;
  const int bottom = window_max_.row;
  const int left = window_min_.column;
  const int right = std::min<int>(window_max_.column + 1, width_);  // exclusive
  // With rows 0 to 2 in storage order 0, 1, 2, the rotation gives 1, 2, 0.
  if (left == 0 && right == width_) {
    // Whole rows move: rotate the row order, dirty spans travel with their rows.
    std::rotate(row_index_.begin() + top, row_index_.begin() + top + 1, row_index_.begin() + bottom + 1);
  } else {
    // Going downwards, each row is read before it is overwritten.
    for (int r = top; r < bottom; ++r) {
      std::memcpy(row_ptr(r) + left, row_ptr(r + 1) + left,
                  static_cast<std::size_t>(right - left) * sizeof(Cell));
      mark_dirty(r, left, right);
    }
  }
  // After a rotation the bottom row is the old top row's storage, so this erases the text that
  // left.
  blank(bottom, left, right);
}

// A place outside the window leaves both coordinates unchanged instead of being clamped. Column
// 257 counts as 1, while 256 becomes 0 and is ignored.
void Console::goto_xy(int column, int row) {
  const int c = column & 0xFF;
  const int r = row & 0xFF;
  if (c == 0 || r == 0) return;
  if (c - 1 + window_min_.column > window_max_.column) return;
  if (r - 1 + window_min_.row > window_max_.row) return;
  cursor_column_ = window_min_.column + c - 1;
  cursor_row_ = window_min_.row + r - 1;
}

void Console::clear_screen() {
  for (int r = window_min_.row; r <= window_max_.row; ++r)
    blank(r, window_min_.column, window_max_.column + 1);
  cursor_column_ = window_min_.column;
  cursor_row_ = window_min_.row;
}

void Console::clear_eol() { blank(cursor_row_, cursor_column_, window_max_.column + 1); }

int Console::read_key() {
  for (;;) {
    present(true);
    const int key = keys_.read_key();
    // On repaint_due the next present consumes the pending repaint before waiting again.
    if (key != KeySource::repaint_due) return key;
  }
}

}  // namespace glimvora::console
