#include "dos/text_screen.hpp"

#include "dos/keyboard_break.hpp"

namespace glimvora::dos {

namespace {
int smaller(int a, int b) { return a < b ? a : b; }
}  // namespace

void TextScreen::mirror(console::Console& console) {
  if (console.any_dirty()) {
    const int rows = smaller(console.height(), rows_);
    for (int r = 0; r < rows; ++r) {
      const console::Span span = console.dirty_span(r);
      const int last = smaller(span.last, columns_);
      if (span.first < last) pc_.write_cells(span.first, r, console.row(r) + span.first, last - span.first);
    }
  }
  const ScreenPlace cursor{console.cursor_column(), console.cursor_row()};
  if (cursor.column != cursor_.column || cursor.row != cursor_.row) {
    pc_.set_cursor(cursor.column, cursor.row);
    cursor_ = cursor;
  }
}

// Every update reaches the screen at once: video memory is the screen.
bool TextScreen::update(console::Console& console, bool) {
  act_on_break(pc_);
  mirror(console);
  return true;
}

// The window is about to scroll: the screen is brought up to the model as
// it stands, then scrolled the same way, so what follows lands on both alike.
bool TextScreen::scrolling(console::Console& console) {
  act_on_break(pc_);
  mirror(console);
  const console::Corner top_left = console.window_min();
  const console::Corner bottom_right = console.window_max();
  const int right = smaller(smaller(bottom_right.column, console.width() - 1), columns_ - 1);
  const int bottom = smaller(bottom_right.row, rows_ - 1);
  if (top_left.column <= right && top_left.row <= bottom)
    pc_.scroll_up(top_left.column, top_left.row, right, bottom, console.attr());
  return true;
}

// The picture up to the BEL is on the screen when it sounds.
bool TextScreen::beep(console::Console& console) {
  act_on_break(pc_);
  mirror(console);
  pc_.beep();
  return true;
}

}  // namespace glimvora::dos
