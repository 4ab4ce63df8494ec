// ESC [ H f A B C D J K s u: cursor moves, erases, save and restore.
// Sums of an 8-bit cursor value and a 16-bit parameter are done in int, and
// goto_xy takes the low 8 bits of the result and ignores places off the window.
#include "ansi/interpreter.hpp"

namespace glimvora::ansi {

namespace {
int count_or_one(std::int16_t v) { return v == 0 ? 1 : v; }
}  // namespace

// ESC [ row ; column H: absolute place, clipped at row 25 and column 80.
void Interpreter::cursor_position() {
  int r = count_or_one(next_param(param_text_));
  int c = count_or_one(next_param(param_text_));
  if (r > rows) r = rows;
  if (c > columns) c = columns;
  console_.goto_xy(c, r);
  reset_sequence();
}

// ESC [ n A: up n rows, not above row 1.
void Interpreter::cursor_up() {
  const int n = count_or_one(next_param(param_text_));
  const int y = console_.where_y();
  console_.goto_xy(console_.where_x(), y - n >= 1 ? y - n : 1);
  reset_sequence();
}

// ESC [ n B: down n rows, not below row 25.
void Interpreter::cursor_down() {
  const int n = count_or_one(next_param(param_text_));
  const int y = console_.where_y();
  console_.goto_xy(console_.where_x(), y + n <= rows ? y + n : rows);
  reset_sequence();
}

// ESC [ n C: right n columns, not past column 80.
void Interpreter::cursor_forward() {
  const int n = count_or_one(next_param(param_text_));
  const int x = console_.where_x();
  console_.goto_xy(x + n <= columns ? x + n : columns, console_.where_y());
  reset_sequence();
}

// ESC [ n D: left n columns, not before column 1.
void Interpreter::cursor_back() {
  const int n = count_or_one(next_param(param_text_));
  const int x = console_.where_x();
  console_.goto_xy(x - n >= 1 ? x - n : 1, console_.where_y());
  reset_sequence();
}

// ESC [ J: whatever its parameter, clears the whole window and homes the cursor.
void Interpreter::erase_display() {
  console_.clear_screen();
  reset_sequence();
}

// ESC [ K: whatever its parameter, clears from the cursor to the right edge.
void Interpreter::erase_line() {
  console_.clear_eol();
  reset_sequence();
}

// ESC [ s: remembers the place; later scrolling does not adjust it.
void Interpreter::save_cursor() {
  saved_column_ = console_.where_x();
  saved_row_ = console_.where_y();
  reset_sequence();
}

// ESC [ u: back to the saved place (ignored before any save: 0, 0).
void Interpreter::restore_cursor() {
  console_.goto_xy(saved_column_, saved_row_);
  reset_sequence();
}

}  // namespace glimvora::ansi
