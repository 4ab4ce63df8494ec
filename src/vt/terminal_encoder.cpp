#include "vt/terminal_encoder.hpp"

#include <algorithm>
#include <cstring>

namespace glimvora::vt {

using console::background_of;
using console::Corner;
using console::Span;
using console::blinks;
using console::foreground_of;

namespace {

// Shadow word of a cell: glyph and attribute side by side.
inline std::uint32_t word_of(Cell c) { return c.glyph | (static_cast<std::uint32_t>(c.attr) << 8); }

// Decimal digits of a positive number; returns the end.
inline char* put_number(char* out, int n) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

// Bytes whose glyph is a blank: the space, and 0x00 and 0xFF.
inline bool shows_blank(std::uint8_t glyph) { return glyph == ' ' || glyph == 0x00 || glyph == 0xFF; }

// A run of trailing blanks shorter than this is written as blanks.
constexpr int min_erase_run = 8;

}  // namespace

TerminalEncoder::TerminalEncoder(const GlyphTable& glyphs, ColourMode mode, int model_width,
                                 int model_height, TerminalGeometry geometry, OutputSink& sink)
    : glyphs_(glyphs),
      model_width_(model_width),
      model_height_(model_height),
      geometry_(geometry),
      columns_(std::min(model_width, geometry.width)),
      can_erase_(geometry.width <= model_width),
      sink_(sink),
      shadow_(static_cast<std::size_t>(model_width) * model_height, unknown),
      row_unknown_(static_cast<std::size_t>(model_height), 1),
      force_row_(static_cast<std::size_t>(model_height), 0),
      // One row at its longest (a colour change per cell) fits beyond the
      // threshold, with room for the cursor moves around it.
      capacity_(write_threshold + static_cast<std::size_t>(model_width) * 64 + 256) {
  buffer_ = std::make_unique<char[]>(capacity_);
  const SgrTable table = sgr_table_for(mode);
  for (int i = 0; i < 16; ++i) foreground_[i] = piece_of(table.foreground[i].text, table.foreground[i].length);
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

void TerminalEncoder::put(const char* text, std::size_t length) {
  std::memcpy(buffer_.get() + size_, text, length);
  size_ += length;
}

void TerminalEncoder::make_room() {
  if (size_ >= write_threshold) drain();
}

void TerminalEncoder::drain() {
  if (size_ == 0) return;
  const std::size_t n = size_;
  size_ = 0;  // a lost output is not tried again
  sink_.write(buffer_.get(), n);
}

void TerminalEncoder::move_to(int row, int column) {
  char* out = buffer_.get() + size_;
  *out++ = '\x1b';
  *out++ = '[';
  out = put_number(out, row + 1);
  if (column > 0) {
    *out++ = ';';
    out = put_number(out, column + 1);
  }
  *out++ = 'H';
  size_ = static_cast<std::size_t>(out - buffer_.get());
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
  const std::size_t length = static_cast<std::size_t>(compose_colour(text, key >> 8, static_cast<Attribute>(key & 0xFF)) - text);
  std::memcpy(change.text, text, sizeof change.text);
  change.length = static_cast<std::uint8_t>(length);
  change.key = key;
}

void TerminalEncoder::set_colour(Attribute a) {
  char* out = buffer_.get() + size_;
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
  size_ = static_cast<std::size_t>(out - buffer_.get());
  colour_ = a;
}

void TerminalEncoder::encode_row(const Cell* cells, int model_row, int first, int last) {
  const int row = geometry_.band_top + model_row;
  if (row < 0 || row >= geometry_.height) return;  // above or below the terminal
  last = std::min(last, columns_);
  if (first >= last) return;
  make_room();
  std::uint32_t* shadow = shadow_row(model_row);

  // A row scrolled in has no shadow yet (it is filled below, when the row
  // is first painted): every cell of it is to be painted.
  std::uint8_t& unknown_row = row_unknown_[static_cast<std::size_t>(ring_row(model_row))];

  // Blanks of one colour to the right edge may go as one erase, which
  // terminals fill in the current colour.
  int stop = last;  // cells [first, stop) are painted one by one
  bool erase = false;
  if (can_erase_ && last == columns_ && shows_blank(cells[last - 1].glyph)) {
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
    if (last - from >= min_erase_run) {
      stop = from;
      const std::uint32_t w = word_of(tail);
      erase = unknown_row || !std::all_of(shadow + from, shadow + last, [w](std::uint32_t s) { return s == w; });
    }
  }

  // Every row's output starts with an explicit place; within the row the
  // cursor moves only past cells the terminal already shows.
  int next = -1;  // where this row's output left the cursor; -1: not placed yet
  // Cells go out in runs of one colour. The loops keep the output place in
  // a local: stores through the buffer would otherwise make the compiler
  // reload it from the object.
  const Glyph* glyphs = glyphs_.data();
  char* const base = buffer_.get();
  char* out = base + size_;
  auto sync_out = [&] { size_ = static_cast<std::size_t>(out - base); };
  auto start_run = [&](int c, Attribute a) {
    sync_out();
    if (c != next) move_to(row, c);
    if (a != colour_) set_colour(a);
    out = base + size_;
  };
  if (unknown_row) {
    // Every cell is painted, without looking at the shadow.
    std::fill(shadow, shadow + first, unknown);
    for (int c = first; c < stop;) {
      const Attribute a = cells[c].attr;
      start_run(c, a);
      do {
        const Glyph& g = glyphs[cells[c].glyph];
        std::memcpy(out, g.bytes, 8);
        out += g.length;
        ++c;
      } while (c < stop && cells[c].attr == a);
      next = c;
    }
    for (int c = first; c < stop; ++c) shadow[c] = word_of(cells[c]);
    if (!erase) std::fill(shadow + stop, shadow + model_width_, unknown);
    first = stop;  // nothing left for the loop below
  }
  unknown_row = 0;
  for (int c = first; c < stop;) {
    if (word_of(cells[c]) == shadow[c]) {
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
    } while (c < stop && cells[c].attr == a && word_of(cells[c]) != shadow[c]);
    next = c;
  }
  sync_out();
  if (erase) {
    const Cell tail = cells[stop];
    if (stop != next) move_to(row, stop);
    if (tail.attr != colour_) set_colour(tail.attr);
    put("\x1b[K", 3);
    std::fill(shadow + stop, shadow + columns_, word_of(tail));
    next = stop;
  }
  // Past the last column the place is not trusted (the terminal may wait
  // to wrap), and no column equals it.
  if (next >= 0) cursor_column_ = next;
}

void TerminalEncoder::encode_changes(Console& console) {
  if (clear_band_) {
    // After a resize the old picture may stand anywhere: clear from the band down.
    clear_band_ = false;
    make_room();
    move_to(std::max(geometry_.band_top, 0), 0);
    put("\x1b[0m\x1b[J", 7);
    colour_ = -1;
  }
  if (repaint_all_ || any_forced_) {
    for (int r = 0; r < model_height_; ++r) {
      Span span = console.dirty_span(r);
      if (repaint_all_ || force_row_[r]) span = {0, static_cast<std::uint8_t>(model_width_)};
      if (!span.empty()) encode_row(console.row(r), r, span.first, span.last);
    }
    std::fill(force_row_.begin(), force_row_.end(), 0);
    repaint_all_ = any_forced_ = false;
  } else {
    if (!console.any_dirty()) return;
    for (int r = 0; r < model_height_; ++r) {
      const Span span = console.dirty_span(r);
      if (!span.empty()) encode_row(console.row(r), r, span.first, span.last);
    }
  }
  console.mark_clean();
}

void TerminalEncoder::scroll(Console& console) {
  const Corner top_left = console.window_min();
  const Corner bottom_right = console.window_max();
  const bool whole_screen = top_left.row == 0 && top_left.column == 0 &&
                            bottom_right.row + 1 >= model_height_ &&
                            bottom_right.column + 1 >= model_width_;
  if (!whole_screen || repaint_all_ || any_forced_ || clear_band_) {
    encode_changes(console);
  } else {
    // Only what leaves must be painted now: the model's top row, and on a
    // terminal too short for the band the row that leaves its top. The
    // other rows keep their changes; those travel with them, as their
    // shadows do.
    const int leaving = std::max(0, -geometry_.band_top);
    for (int r = 0; r <= leaving && r < model_height_; ++r) {
      const Span span = console.dirty_span(r);
      if (!span.empty()) encode_row(console.row(r), r, span.first, span.last);
    }
  }
  if (!whole_screen) {
    // Only part of the screen moves: the terminal's rows stay, and the
    // window's rows are compared whole against the shadow at the next encode.
    for (int r = top_left.row; r <= bottom_right.row && r < model_height_; ++r) force_row_[r] = 1;
    any_forced_ = true;
    return;
  }
  make_room();
  if (geometry_.band_top + model_height_ < geometry_.height) {
    // Rows remain below: the band moves down one terminal row.
    ++geometry_.band_top;
  } else {
    // At the bottom the terminal scrolls its top row into its scrollback.
    const int last_row = geometry_.height - 1;
    if (cursor_row_ == last_row) {
      put("\r", 1);
    } else {
      move_to(last_row, 0);
    }
    put("\n", 1);
    cursor_row_ = last_row;
    cursor_column_ = 0;
  }
  // Either way each terminal row keeps what it shows; the new bottom row
  // stands where nothing of the picture has been painted.
  shadow_origin_ = shadow_origin_ + 1 == model_height_ ? 0 : shadow_origin_ + 1;
  row_unknown_[static_cast<std::size_t>(ring_row(model_height_ - 1))] = 1;
}

void TerminalEncoder::terminal_cursor(const Console& console, int& row, int& column) const {
  row = std::clamp(geometry_.band_top + console.cursor_row(), 0, geometry_.height - 1);
  column = std::clamp(console.cursor_column(), 0, std::max(columns_, 1) - 1);
}

void TerminalEncoder::place_cursor(const Console& console) {
  int row = 0, column = 0;
  terminal_cursor(console, row, column);
  if (row == cursor_row_ && column == cursor_column_) return;
  move_to(row, column);
}

void TerminalEncoder::beep(Console& console) {
  encode_changes(console);
  make_room();
  put("\a", 1);
}

void TerminalEncoder::repaint_at(int width, int height, int band_top) {
  geometry_.width = std::max(width, 1);
  geometry_.height = std::max(height, 1);
  geometry_.band_top = std::clamp(band_top, std::min(0, geometry_.height - model_height_),
                                  geometry_.height - model_height_);
  columns_ = std::min(model_width_, geometry_.width);
  can_erase_ = geometry_.width <= model_width_;
  std::fill(shadow_.begin(), shadow_.end(), unknown);
  std::fill(row_unknown_.begin(), row_unknown_.end(), 1);
  repaint_all_ = true;
  clear_band_ = true;
  cursor_row_ = cursor_column_ = -1;
  colour_ = -1;
}

}  // namespace glimvora::vt
