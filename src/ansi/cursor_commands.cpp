// ESC [ H f A B C D J K s u: cursor moves, erases, save and restore.
// Sums and differences of an 8-bit cursor value and a 16-bit parameter are
// the build's arithmetic, compared signed; goto_xy takes the low 8 bits of
// the result and ignores places off the window.
#include "ansi/interpreter.hpp"

namespace glimvora::ansi {

namespace {
int count_or_one(std::int16_t v) { return v == 0 ? 1 : v; }
}  // namespace

// ESC [ row ; column H: absolute place, clipped at row 25 and column 80.
template <class Arithmetic>
void BasicInterpreter<Arithmetic>::cursor_position() {
  int r = count_or_one(next_param<Arithmetic>(param_text_));
  int c = count_or_one(next_param<Arithmetic>(param_text_));
  if (r > rows) r = rows;
  if (c > columns) c = columns;
  console_.goto_xy(c, r);
  reset_sequence();
}

// ESC [ n A: up n rows, not above row 1.
template <class Arithmetic>
void BasicInterpreter<Arithmetic>::cursor_up() {
  const int n = count_or_one(next_param<Arithmetic>(param_text_));
  const int row = Arithmetic::difference(console_.where_y(), n);
  console_.goto_xy(console_.where_x(), row >= 1 ? row : 1);
  reset_sequence();
}

// ESC [ n B: down n rows, not below row 25.
template <class Arithmetic>
void BasicInterpreter<Arithmetic>::cursor_down() {
  const int n = count_or_one(next_param<Arithmetic>(param_text_));
  const int row = Arithmetic::sum(console_.where_y(), n);
  console_.goto_xy(console_.where_x(), row <= rows ? row : rows);
  reset_sequence();
}

// ESC [ n C: right n columns, not past column 80.
template <class Arithmetic>
void BasicInterpreter<Arithmetic>::cursor_forward() {
  const int n = count_or_one(next_param<Arithmetic>(param_text_));
  const int column = Arithmetic::sum(console_.where_x(), n);
  console_.goto_xy(column <= columns ? column : columns, console_.where_y());
  reset_sequence();
}

// ESC [ n D: left n columns, not before column 1.
template <class Arithmetic>
void BasicInterpreter<Arithmetic>::cursor_back() {
  const int n = count_or_one(next_param<Arithmetic>(param_text_));
  const int column = Arithmetic::difference(console_.where_x(), n);
  console_.goto_xy(column >= 1 ? column : 1, console_.where_y());
  reset_sequence();
}

// ESC [ J: whatever its parameter, clears the whole window and homes the cursor.
template <class Arithmetic>
void BasicInterpreter<Arithmetic>::erase_display() {
  console_.clear_screen();
  reset_sequence();
}

// ESC [ K: whatever its parameter, clears from the cursor to the right edge.
template <class Arithmetic>
void BasicInterpreter<Arithmetic>::erase_line() {
  console_.clear_eol();
  reset_sequence();
}

// ESC [ s: remembers the place; later scrolling does not adjust it.
template <class Arithmetic>
void BasicInterpreter<Arithmetic>::save_cursor() {
  saved_column_ = console_.where_x();
  saved_row_ = console_.where_y();
  reset_sequence();
}

// ESC [ u: back to the saved place (ignored before any save: 0, 0).
template <class Arithmetic>
void BasicInterpreter<Arithmetic>::restore_cursor() {
  console_.goto_xy(saved_column_, saved_row_);
  reset_sequence();
}

template class BasicInterpreter<WideArithmetic>;
template class BasicInterpreter<DosArithmetic>;

}  // namespace glimvora::ansi
