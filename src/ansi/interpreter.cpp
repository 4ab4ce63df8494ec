#include "ansi/interpreter.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace glimvora::ansi {

namespace {
constexpr std::uint8_t esc = 27;
constexpr std::uint8_t tab = 9;
constexpr std::uint8_t form_feed = 12;

// Bytes that Normal state writes as glyphs without looking further: all but
// ESC, TAB, FF and the controls the console acts on.
constexpr std::array<bool, 256> plain_glyphs = [] {
  std::array<bool, 256> t{};
  for (int ch = 0; ch < 256; ++ch) t[ch] = !console::is_control(static_cast<std::uint8_t>(ch));
  t[esc] = t[tab] = t[form_feed] = false;
  return t;
}();
constexpr bool plain_glyph(std::uint8_t ch) { return plain_glyphs[ch]; }

constexpr bool param_char(std::uint8_t ch) { return (ch >= '0' && ch <= '9') || ch == ';'; }

using byte_words::bytes_below;
using byte_words::load8;

// Eight bytes at a time: a byte of at least 0x20 is always a plain glyph,
// so only the bytes below it are looked up. The lowest flagged byte of the
// word is exact; flags above it may be false and are checked in the table.
inline const std::uint8_t* plain_run_end(const std::uint8_t* p, const std::uint8_t* end) {
  while (end - p >= 8) {
    const std::uint64_t x = load8(p);
    std::uint64_t low = bytes_below(x, 0x20);
    while (low) {
      const int i = std::countr_zero(low) >> 3;
      if (!plain_glyph(p[i])) return p + i;
      low &= low - 1;
    }
    p += 8;
  }
  while (p < end && plain_glyph(*p)) ++p;
  return p;
}

}  // namespace

void Interpreter::feed(const std::uint8_t* bytes, std::size_t count) {
  const std::uint8_t* p = bytes;
  const std::uint8_t* const end = bytes + count;
  while (p < end) {
    switch (ansi_state_) {
      case AnsiState::Normal: p = normal_bytes(p, end); break;
      case AnsiState::Escape: p = escape_bytes(p, end); break;
      case AnsiState::Params: p = params_bytes(p, end); break;
    }
  }
}

// The bottom-right guard: the one write at column 80, row 25 widens the
// window by a column, so the glyph lands in the corner without a scroll and
// the cursor stops at column 81. A run of glyphs stops short of it.
inline int Interpreter::room_before_corner(int run) const {
  if (console_.where_y() != rows) return run;
  return std::min(run, std::max(0, columns - console_.where_x()));
}

void Interpreter::write_guarded(std::uint8_t ch) {
  if (console_.where_x() == columns && console_.where_y() == rows) {
    console_.set_window_max({columns, rows - 1});
    console_.write_char(ch);
    console_.set_window_max({columns - 1, rows - 1});
  } else {
    console_.write_char(ch);
  }
}

// Plain glyphs go to the console as one run, up to the wrap or the corner;
// ESC, TAB, FF and the controls the console acts on one at a time.
inline const std::uint8_t* Interpreter::normal_bytes(const std::uint8_t* p, const std::uint8_t* end) {
  if (p == end) return p;
  const std::uint8_t ch = *p;
  if (plain_glyph(ch)) {
    const int run = static_cast<int>(plain_run_end(p + 1, end) - p);
    const int written = console_.write_glyphs(p, room_before_corner(run), end - p);
    if (written > 0) return p + written;
  }
  switch (ch) {
    case esc:
      ansi_state_ = AnsiState::Escape;
      return escape_bytes(p + 1, end);
    case tab:
      // To the next multiple of 8; from column 80 on that lies outside the
      // window and the cursor stays.
      console_.goto_xy((console_.where_x() / 8 + 1) * 8, console_.where_y());
      break;
    case form_feed:
      console_.clear_screen();
      break;
    default:
      write_guarded(ch);  // a control, or the glyph that wraps or lands in the corner
  }
  return p + 1;
}

// "[" starts a sequence; any other byte ends the escape and is dropped.
inline const std::uint8_t* Interpreter::escape_bytes(const std::uint8_t* p, const std::uint8_t* end) {
  if (p == end) return p;
  if (*p != '[') {
    ansi_state_ = AnsiState::Normal;
    return p + 1;
  }
  ansi_state_ = AnsiState::Params;
  param_text_.clear();
  return params_bytes(p + 1, end);
}

// Parameter characters are collected until the byte that ends the sequence.
// A colour change whole in the block is done at once; any other sequence
// goes on from where that look stopped, with what it passed over.
inline const std::uint8_t* Interpreter::params_bytes(const std::uint8_t* p, const std::uint8_t* end) {
  if (p == end) return p;
  const std::uint8_t* const start = p;
  if (param_text_.empty() && quick_rendition(p, end)) {
    ansi_state_ = AnsiState::Normal;
    return p;
  }
  while (p < end && param_char(*p)) ++p;
  param_text_.append(reinterpret_cast<const char*>(start), static_cast<int>(p - start));  // dropped when full
  if (p < end) end_sequence(*p++);
  return p;
}

void Interpreter::reset_sequence() {
  ansi_state_ = AnsiState::Normal;
  param_text_.clear();
}

// The byte after the parameters: a command runs and ends the sequence; any
// other byte ends it and is dropped.
void Interpreter::end_sequence(std::uint8_t ch) {
  switch (ch) {
    case 'A': cursor_up(); break;
    case 'B': cursor_down(); break;
    case 'C': cursor_forward(); break;
    case 'D': cursor_back(); break;
    case 'H':
    case 'f': cursor_position(); break;
    case 'J': erase_display(); break;
    case 'K': erase_line(); break;
    case 'm': set_rendition(); break;
    case 's': save_cursor(); break;
    case 'u': restore_cursor(); break;
    default: reset_sequence();
  }
}

}  // namespace glimvora::ansi
