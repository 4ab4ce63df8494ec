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

void Interpreter::feed_char(std::uint8_t ch) {
  switch (ansi_state_) {
    case AnsiState::Normal:
      if (ch == esc) {
        ansi_state_ = AnsiState::Escape;
      } else if (ch == tab) {
        // To the next multiple of 8; from column 80 on that lies outside the
        // window and the cursor stays.
        console_.goto_xy((console_.where_x() / 8 + 1) * 8, console_.where_y());
      } else if (ch == form_feed) {
        console_.clear_screen();
      } else {
        write_guarded(ch);
      }
      break;
    case AnsiState::Escape:
      if (ch == '[') {
        ansi_state_ = AnsiState::Params;
        param_text_.clear();
      } else {
        ansi_state_ = AnsiState::Normal;  // the byte is dropped
      }
      break;
    case AnsiState::Params:
      sequence_char(ch);
      break;
  }
}

// The one write at column 80, row 25 widens the window by a column, so the
// glyph lands in the corner without a scroll and the cursor stops at column 81.
void Interpreter::write_guarded(std::uint8_t ch) {
  if (console_.where_x() == 80 && console_.where_y() == 25) {
    console_.set_window_max({80, 24});
    console_.write_char(ch);
    console_.set_window_max({79, 24});
  } else {
    console_.write_char(ch);
  }
}

void Interpreter::feed(const std::uint8_t* bytes, std::size_t count) {
  const std::uint8_t* p = bytes;
  const std::uint8_t* const end = bytes + count;
  while (p < end) {
    switch (ansi_state_) {
      case AnsiState::Normal:
        if (plain_glyph(*p)) {
          const std::uint8_t* run_end = plain_run_end(p + 1, end);
          // The run may not reach column 80 of row 25, where the guard acts.
          int room = static_cast<int>(run_end - p);
          if (console_.where_y() == 25) room = std::min(room, std::max(0, 80 - console_.where_x()));
          const int written = console_.write_glyphs(p, room, end - p);
          if (written > 0) {
            p += written;
            continue;
          }
        } else if (*p == esc && p + 1 < end && p[1] == '[') {
          // A colour change is done at once; any other sequence goes on in
          // Params from where the look stopped, with what it passed over.
          const std::uint8_t* const params = p + 2;
          p = params;
          if (quick_rendition(p, end)) continue;
          ansi_state_ = AnsiState::Params;
          param_text_.clear();
          param_text_.append(reinterpret_cast<const char*>(params), static_cast<int>(p - params));
          continue;
        }
        feed_char(*p++);
        break;
      case AnsiState::Params:
        while (p < end && param_char(*p)) param_text_.append(static_cast<char>(*p++));
        if (p < end) sequence_char(*p++);
        break;
      case AnsiState::Escape:
        feed_char(*p++);
        break;
    }
  }
}

void Interpreter::reset_sequence() {
  ansi_state_ = AnsiState::Normal;
  param_text_.clear();
}

void Interpreter::sequence_char(std::uint8_t ch) {
  if (param_char(ch)) {
    param_text_.append(static_cast<char>(ch));  // dropped when full
    return;
  }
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
    default: reset_sequence();  // anything else ends the sequence, dropped
  }
}

}  // namespace glimvora::ansi
