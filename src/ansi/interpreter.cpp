#include "ansi/interpreter.hpp"

#include <algorithm>

namespace glimvora::ansi {

namespace {
constexpr std::uint8_t esc = 27;
constexpr std::uint8_t tab = 9;
constexpr std::uint8_t form_feed = 12;

// Bytes that Normal state writes as glyphs without looking further: all but
// ESC, TAB, FF and the controls the console moves the cursor for.
constexpr bool plain_glyph(std::uint8_t ch) {
  return ch >= 32 || !(ch == esc || ch == tab || ch == form_feed || ch == 7 || ch == 8 ||
                       ch == 10 || ch == 13);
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
  std::size_t i = 0;
  while (i < count) {
    if (ansi_state_ == AnsiState::Normal && plain_glyph(bytes[i])) {
      std::size_t run = 1;
      while (i + run < count && plain_glyph(bytes[i + run])) ++run;
      // The run may not reach column 80 of row 25, where the guard acts.
      int room = static_cast<int>(run);
      if (console_.where_y() == 25) room = std::min(room, std::max(0, 80 - console_.where_x()));
      const int written = console_.write_glyphs(bytes + i, room);
      if (written > 0) {
        i += static_cast<std::size_t>(written);
        continue;
      }
    }
    feed_char(bytes[i]);
    ++i;
  }
}

void Interpreter::reset_sequence() {
  ansi_state_ = AnsiState::Normal;
  param_text_.clear();
}

void Interpreter::sequence_char(std::uint8_t ch) {
  if ((ch >= '0' && ch <= '9') || ch == ';') {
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
