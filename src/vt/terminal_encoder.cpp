#include "vt/terminal_encoder.hpp"

#include <algorithm>
#include <cstring>

#include "vt/decimal.hpp"

namespace glimvora::vt {

using console::background_of;
using console::blinks;
using console::Corner;
using console::foreground_of;
using console::Span;

namespace {

// Shadow word of a cell: glyph and attribute side by side.
inline std::uint32_t word_of(Cell c) { return c.glyph | (static_cast<std::uint32_t>(c.attr) << 8); }

// Fewer cells of one kind at a row's end are painted one by one.
constexpr int min_fill = 8;

}  // namespace

TerminalEncoder::TerminalEncoder(const GlyphTable& glyphs, ColourMode mode, int model_width, int model_height,
                                 TerminalGeometry geometry, OutputSink& sink)
    : glyphs_(glyphs),
      model_width_(model_width),
      model_height_(model_height),
      geometry_(geometry),
      columns_(std::min(model_width, geometry.width)),
      can_erase_(geometry.width <= model_width),
      output_(sink, write_threshold, row_most(model_width) + step_slack),
      shadow_(static_cast<std::size_t>(model_width) * model_height, unknown),
      row_state_(static_cast<std::size_t>(model_height), RowState::Foreign) {
  geometry_.user_rows = std::clamp(geometry_.user_rows, 0, model_height);
  const SgrTable table = sgr_table_for(mode);
  for (int i = 0; i < 16; ++i)
    foreground_[i] = piece_of(table.foreground[i].text, table.foreground[i].length);
  for (int i = 0; i < 8; ++i) background_[i] = piece_of(table.background[i].text, table.background[i].length);
  blink_[0] = piece_of("25", 2);
  blink_[1] = piece_of("5", 1);
}

TerminalEncoder::Piece TerminalEncoder::piece_of(const char* text, std::size_t length) {
  Piece p;
  p.text[0] = ';';
  std::memcpy(p.text + 1, text, length);
  p.length = static_cast<std::uint8_t>(length + 1);
  return p;
}

void TerminalEncoder::move_to(int row, int column) {
  char* out = output_.room(move_most);
  *out++ = '\x1b';
  *out++ = '[';
  out = put_decimal(out, row + 1);
  if (column > 0) {
    *out++ = ';';
    out = put_decimal(out, column + 1);
  }
  *out++ = 'H';
  output_.advance_to(out);
  cursor_row_ = row;
  cursor_column_ = column;
}

// The SGR sequence from `old` (-1: not known, so from the terminal's reset)
// to `a`, with only the groups that change; returns the end. Each group
// goes with a leading ";"; the first of them becomes the "[". The pieces
// are copied whole, so `out` needs sizeof(Piece::text) bytes of room past
// the sequence.
char* TerminalEncoder::compose_colour(char* out, int old, Attribute a) const {
  *out++ = '\x1b';
  char* const open = out;
  auto add = [&out](const Piece& p) {
    std::memcpy(out, p.text, sizeof p.text);
    out += p.length;
  };
  if (old < 0) {
    std::memcpy(out, ";0", 2);
    out += 2;
    add(foreground_[foreground_of(a)]);
    add(background_[background_of(a)]);
    if (blinks(a)) add(blink_[1]);
  } else {
    const auto was = static_cast<Attribute>(old);
    if (foreground_of(was) != foreground_of(a)) add(foreground_[foreground_of(a)]);
    if (background_of(was) != background_of(a)) add(background_[background_of(a)]);
    if (blinks(was) != blinks(a)) add(blink_[blinks(a)]);
  }
  *open = '[';
  *out++ = 'm';
  return out;
}

// Apart from set_colour, which runs at every change of colour, so that the
// quick path needs no room for this one.
void TerminalEncoder::learn_colour_change(ColourChange& change, std::uint16_t key) const {
  char text[sizeof change.text + sizeof(Piece::text)];
  const std::size_t length =
      static_cast<std::size_t>(compose_colour(text, key >> 8, static_cast<Attribute>(key & 0xFF)) - text);
  std::memcpy(change.text, text, sizeof change.text);
  change.length = static_cast<std::uint8_t>(length);
  change.key = key;
}

void TerminalEncoder::set_colour(Attribute a) {
  char* out = output_.room(colour_most);
  if (colour_ < 0) {
    out = compose_colour(out, -1, a);
  } else {
    // Art changes colour every few cells, between a few hundred pairs of
    // attributes at most: each pair's sequence is composed once, then
    // copied whole from a small cache (without a branch per colour part).
    const auto key = static_cast<std::uint16_t>(colour_ << 8 | a);
    ColourChange& change = colour_changes_[static_cast<std::uint16_t>(key * 40503u) >> 8];
    if (change.key != key) learn_colour_change(change, key);
    std::memcpy(out, change.text, sizeof change.text);
    out += change.length;
  }
  output_.advance_to(out);
  colour_ = a;
}

// Where the run of cells equal to the last of [first, last) begins.
int TerminalEncoder::run_to_end(const Cell* cells, int first, int last) {
  const Cell tail = cells[last - 1];
  // Four cells at a time while they are all the tail.
  std::uint16_t tail_bits;
  std::memcpy(&tail_bits, &tail, sizeof tail_bits);
  const std::uint64_t four_tails = tail_bits * 0x0001000100010001ULL;
  int from = last - 1;
  while (from - 4 >= first) {
    std::uint64_t four;
    std::memcpy(&four, cells + from - 4, sizeof four);
    if (four != four_tails) break;
    from -= 4;
  }
  while (from > first && cells[from - 1] == tail) --from;
  return from;
}

// Paints the model's cells [first, last) of one row on terminal row `row`:
// with `compare`, only those that differ from the shadow; without, all of
// them. Blanks go out as blanks, never as an erase: a terminal that erases
// in its own background would show it inside the picture.
template <bool compare>
void TerminalEncoder::paint_row(const Cell* cells, std::uint32_t* shadow, int row, int first, int last) {
  const Glyph* glyphs = glyphs_.data();
  // The last cells of a whole row, when they are one cell of a one-byte
  // glyph (most often the blanks after the art's last glyph), go out as one
  // fill of that byte.
  int fill = last;
  if (!compare) {
    fill = run_to_end(cells, first, last);
    if (last - fill < min_fill || glyphs[cells[last - 1].glyph].length != 1) fill = last;
  }

  // Every row's output starts with an explicit place; within the row the
  // cursor moves only past cells the terminal already shows.
  int next = -1;  // where this row's output left the cursor; -1: not placed yet
  // Cells go out in runs of one colour. The loop keeps the output place in
  // a local: stores through the buffer would otherwise make the compiler
  // reload it from the object.
  char* out = output_.room(row_most(last - first));
  auto start_run = [&](int c, Attribute a) {
    output_.advance_to(out);
    if (c != next) move_to(row, c);
    if (a != colour_) set_colour(a);
    out = output_.end();
  };
  for (int c = first; c < fill;) {
    if (compare && word_of(cells[c]) == shadow[c]) {
      ++c;
      continue;
    }
    const Attribute a = cells[c].attr;
    start_run(c, a);
    do {
      const Cell cell = cells[c];
      const Glyph& g = glyphs[cell.glyph];
      std::memcpy(out, g.bytes, 8);
      out += g.length;
      shadow[c] = word_of(cell);
      ++c;
    } while (c < fill && cells[c].attr == a && !(compare && word_of(cells[c]) == shadow[c]));
    next = c;
  }
  if (fill < last) {
    const Cell cell = cells[fill];
    start_run(fill, cell.attr);
    std::memset(out, glyphs[cell.glyph].bytes[0], static_cast<std::size_t>(last - fill));
    out += last - fill;
    std::fill(shadow + fill, shadow + last, word_of(cell));
    next = last;
  }
  output_.advance_to(out);
  // Past the last column the place is not trusted (the terminal may wait
  // to wrap), and no column equals it.
  if (next >= 0) cursor_column_ = next;
}

// The picture's columns of a terminal row in the terminal's own colours.
void TerminalEncoder::erase_row(int row) {
  move_to(row, 0);
  output_.append("\x1b[0m", 4);
  colour_ = -1;
  if (can_erase_) {
    output_.append("\x1b[K", 3);
  } else {
    // Columns past the picture hold the terminal's own text: only blanks up to its edge.
    output_.append_repeated(' ', static_cast<std::size_t>(columns_));
    cursor_column_ = columns_;
  }
}

void TerminalEncoder::encode_row(const Console& console, int model_row) {
  RowState& state = row_state(model_row);
  const Span span = console.dirty_span(model_row);
  const int row = geometry_.band_top + model_row;
  if (row < 0 || row >= geometry_.height) {
    // Above or below the terminal: painted should a repaint bring it into view.
    if (!span.empty()) state = RowState::Stale;
    return;
  }
  if (span.empty()) {
    if (state == RowState::Foreign || state == RowState::Shown) return;
    if (state == RowState::Blotted) {
      output_.make_room();
      erase_row(row);
      state = RowState::Foreign;
      return;
    }
  }
  output_.make_room();
  std::uint32_t* shadow = shadow_row(model_row);
  if (state == RowState::Shown) {
    const int last = std::min<int>(span.last, columns_);
    if (span.first < last) paint_row<true>(console.row(model_row), shadow, row, span.first, last);
  } else {
    paint_row<false>(console.row(model_row), shadow, row, 0, columns_);
  }
  state = RowState::Shown;
}

// Whether the model has written one of the user's rows that the terminal
// shows, among its rows above `below`.
bool TerminalEncoder::writes_user_rows(const Console& console, int below) const {
  const int last = std::min(geometry_.user_rows, below);
  for (int r = std::max(0, -geometry_.band_top); r < last; ++r)
    if (!console.dirty_span(r).empty()) return true;
  return false;
}

// The picture is about to paint one of the band's rows that hold the
// user's earlier output: those rows move up out of the band, as they are
// (into the scrollback where no rows remain below it), and the band shows
// what the model holds from then on.
void TerminalEncoder::move_user_rows_out() {
  for (int r = std::max(0, -geometry_.band_top); r < geometry_.user_rows; ++r) {
    output_.make_room();
    advance_band();
  }
  geometry_.user_rows = 0;
  all_rows_moved();
}

// The band one terminal row further down: while rows remain below it the
// band moves, at the bottom the terminal scrolls its top row into its
// scrollback. Either way each terminal row keeps what it shows.
void TerminalEncoder::advance_band() {
  if (geometry_.band_top + model_height_ < geometry_.height) {
    ++geometry_.band_top;
    return;
  }
  const int last_row = geometry_.height - 1;
  if (cursor_row_ == last_row) {
    output_.append("\r", 1);
  } else {
    move_to(last_row, 0);
  }
  output_.append("\n", 1);
  cursor_row_ = last_row;
  cursor_column_ = 0;
}

// The band no longer stands where the terminal shows what it showed: rows
// the picture wrote are painted whole at the next encode, the others erased.
void TerminalEncoder::all_rows_moved() {
  for (RowState& state : row_state_)
    state = state == RowState::Foreign || state == RowState::Blotted ? RowState::Blotted : RowState::Stale;
  rows_unsettled_ = true;
}

void TerminalEncoder::encode_changes(const Console& console) {
  if (!console.any_dirty() && !rows_unsettled_) return;
  if (writes_user_rows(console, model_height_)) move_user_rows_out();
  rows_unsettled_ = false;
  for (int r = 0; r < model_height_; ++r) encode_row(console, r);
}

void TerminalEncoder::scroll(const Console& console) {
  const Corner top_left = console.window_min();
  const Corner bottom_right = console.window_max();
  // Only part of the screen moves: the terminal's rows stay, and the cells
  // that move are dirty in the model.
  if (top_left.row != 0 || top_left.column != 0 || bottom_right.row + 1 < model_height_ ||
      bottom_right.column + 1 < model_width_)
    return;
  // Only what leaves must be painted now: the model's top row, and on a
  // terminal too short for the band the row that leaves its top. The other
  // rows keep their changes and states; those travel with them, as their
  // shadows do.
  const int leaving = std::max(0, -geometry_.band_top);
  if (writes_user_rows(console, leaving + 1)) move_user_rows_out();
  for (int r = 0; r <= leaving && r < model_height_; ++r) encode_row(console, r);
  output_.make_room();
  advance_band();
  shadow_origin_ = shadow_origin_ + 1 == model_height_ ? 0 : shadow_origin_ + 1;
  // The row that comes in at the bottom is filled by the model, and stands
  // where nothing of the picture has been painted.
  row_state(model_height_ - 1) = RowState::Stale;
  rows_unsettled_ = true;
  // One more of the user's rows has left the band.
  if (geometry_.user_rows > 0) --geometry_.user_rows;
}

void TerminalEncoder::terminal_cursor(const Console& console, int& row, int& column) const {
  row = std::clamp(geometry_.band_top + console.cursor_row(), 0, geometry_.height - 1);
  column = std::clamp(console.cursor_column(), 0, std::max(columns_, 1) - 1);
}

ExitPlace TerminalEncoder::exit_place(const Console& console) const {
  ExitPlace place;
  terminal_cursor(console, place.row, place.column);
  place.line_end = console.cursor_column() != console.window_min().column;
  return place;
}

void TerminalEncoder::place_cursor(const Console& console) {
  int row = 0, column = 0;
  terminal_cursor(console, row, column);
  if (row == cursor_row_ && column == cursor_column_) return;
  move_to(row, column);
}

void TerminalEncoder::beep(const Console& console) {
  encode_changes(console);
  output_.make_room();
  output_.append("\a", 1);
}

void TerminalEncoder::repaint_on_bottom(int width, int height) {
  geometry_.width = std::max(width, 1);
  geometry_.height = std::max(height, 1);
  geometry_.band_top = geometry_.height - model_height_;
  // The terminal may have moved anything anywhere: no row of the band holds
  // the user's output as it was any more.
  geometry_.user_rows = 0;
  columns_ = std::min(model_width_, geometry_.width);
  can_erase_ = geometry_.width <= model_width_;
  all_rows_moved();
  cursor_row_ = cursor_column_ = -1;
  colour_ = -1;
}

}  // namespace glimvora::vt
