#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glimvora::testing {

// A colour as the terminal was told it by SGR.
struct ReplayColour {
  enum class Kind : std::uint8_t { Default, Ansi, Indexed, Rgb };
  Kind kind = Kind::Default;
  std::uint32_t value = 0;  // Ansi 0-15 (30-37 / 90-97 order), Indexed 0-255, Rgb 0xRRGGBB
  friend bool operator==(ReplayColour, ReplayColour) = default;
};

struct ReplayCell {
  char32_t glyph = 0;  // 0: never written (what the terminal showed before)
  ReplayColour fg, bg;
  bool blink = false;
  bool scrolled_in = false;  // blank of a row the terminal's own scroll brought in
  friend bool operator==(const ReplayCell&, const ReplayCell&) = default;
};

// A small, strict terminal: it accepts only what the POSIX display may send
// and rebuilds the cells a terminal would show from it.
//
// Accepted: UTF-8 text (no overlong forms, surrogates or C1 code points),
// CR, LF, BEL, and the sequences CSI r;c H, CSI ... m (codes 0, 5, 25,
// 30-37, 40-47, 90-97, 38;5;n, 48;5;n, 38;2;r;g;b, 48;2;r;g;b), CSI K,
// CSI ? 25 h/l and CSI 6 n. Anything else fails: another control byte, an
// ESC not opening one of those, an OSC, DCS or other string, a C1 control,
// a byte that is not UTF-8, and an erase of the screen (CSI J): the display
// never clears the screen at once, which some terminals copy into their
// scrollback.
//
// On a grid (width and height > 0) it also fails where the display breaks
// its own rules: a cursor position off the terminal, and a glyph that only
// the terminal's autowrap would place (written after the last column). A
// line feed on the last row scrolls the top row into the scrollback.
class TerminalReplay {
 public:
  // Without a size: the vocabulary is checked, no cells are kept.
  TerminalReplay() = default;
  TerminalReplay(int width, int height, int cursor_row = 0, int cursor_column = 0)
      : width_(width),
        height_(height),
        row_(cursor_row),
        column_(cursor_column),
        cells_(static_cast<std::size_t>(width) * height) {}

  // Output may come in any pieces. False from the first fault on.
  bool feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size() && error_.empty(); ++i) {
      byte(static_cast<std::uint8_t>(bytes[i]));
      ++offset_;
    }
    return error_.empty();
  }
  // The output ended: a sequence or character cut short is a fault too.
  bool finish() {
    if (error_.empty() && state_ != State::Ground) fail("output ends inside a sequence or character");
    return error_.empty();
  }
  const std::string& error() const { return error_; }

  // Whether `bytes` is well formed: only the vocabulary above, complete.
  static bool well_formed(std::string_view bytes, std::string* why = nullptr) {
    TerminalReplay replay;
    const bool ok = replay.feed(bytes) && replay.finish();
    if (why) *why = replay.error();
    return ok;
  }

  // Text the terminal showed before the display began, in its own colours.
  void preset(int column, int row, char32_t glyph) {
    at(column, row) = ReplayCell{};
    at(column, row).glyph = glyph;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  const ReplayCell& cell(int column, int row) const {
    return cells_[static_cast<std::size_t>(row) * width_ + column];
  }
  // Rows the terminal scrolled off its top, oldest first.
  const std::vector<std::vector<ReplayCell>>& scrollback() const { return scrollback_; }
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  bool cursor_visible() const { return cursor_visible_; }
  int beeps() const { return beeps_; }
  // The cells as they stood at each of the first `count` beeps, kept from now on.
  void keep_screens_at_beeps(int count) { screens_wanted_ = count; }
  const std::vector<std::vector<ReplayCell>>& screens_at_beeps() const { return screens_at_beeps_; }
  int cursor_queries() const { return queries_; }
  int sgr_count() const { return sgr_count_; }
  ReplayCell pen() const { return pen_; }

 private:
  enum class State : std::uint8_t { Ground, Escape, Csi, Utf8 };

  bool grid() const { return width_ > 0 && height_ > 0; }
  ReplayCell& at(int column, int row) { return cells_[static_cast<std::size_t>(row) * width_ + column]; }

  void fail(const std::string& what) {
    if (error_.empty()) error_ = what + " at byte " + std::to_string(offset_);
  }

  void byte(std::uint8_t b) {
    switch (state_) {
      case State::Ground: ground(b); break;
      case State::Escape:
        if (b == '[') {
          state_ = State::Csi;
          params_.clear();
        } else {
          fail("ESC followed by byte " + std::to_string(b) + ", not CSI");
        }
        break;
      case State::Csi:
        if (b >= 0x30 && b <= 0x3F) {
          if (params_.size() > 64) return fail("overlong CSI");
          params_.push_back(static_cast<char>(b));
        } else if (b >= 0x40 && b <= 0x7E) {
          state_ = State::Ground;
          csi(static_cast<char>(b));
        } else {
          fail("byte " + std::to_string(b) + " inside CSI");
        }
        break;
      case State::Utf8:
        if ((b & 0xC0) != 0x80) return fail("UTF-8 continuation byte expected");
        if (utf8_need_ == utf8_total_) {
          // Second byte: overlong forms, surrogates and the range end.
          if ((utf8_lead_ == 0xE0 && b < 0xA0) || (utf8_lead_ == 0xF0 && b < 0x90))
            return fail("overlong UTF-8");
          if (utf8_lead_ == 0xED && b > 0x9F) return fail("UTF-8 surrogate");
          if (utf8_lead_ == 0xF4 && b > 0x8F) return fail("UTF-8 beyond U+10FFFF");
        }
        code_point_ = (code_point_ << 6) | (b & 0x3F);
        if (--utf8_need_ == 0) {
          state_ = State::Ground;
          if (code_point_ >= 0x80 && code_point_ <= 0x9F) return fail("C1 control as UTF-8");
          print(code_point_);
        }
        break;
    }
  }

  void ground(std::uint8_t b) {
    if (b >= 0x20 && b < 0x7F) return print(b);
    switch (b) {
      case 0x1B: state_ = State::Escape; return;
      case '\r':
        column_ = 0;
        pending_wrap_ = false;
        return;
      case '\n': return line_feed();
      case '\a':
        ++beeps_;
        if (static_cast<int>(screens_at_beeps_.size()) < screens_wanted_) screens_at_beeps_.push_back(cells_);
        return;
      default: break;
    }
    if (b < 0x80) return fail("control byte " + std::to_string(b));
    utf8_lead_ = b;
    if (b >= 0xC2 && b <= 0xDF) {
      utf8_total_ = 1;
      code_point_ = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      utf8_total_ = 2;
      code_point_ = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      utf8_total_ = 3;
      code_point_ = b & 0x07;
    } else {
      return fail("byte " + std::to_string(b) + " is not a UTF-8 lead byte");
    }
    utf8_need_ = utf8_total_;
    state_ = State::Utf8;
  }

  void print(char32_t cp) {
    if (!grid()) return;
    if (pending_wrap_) return fail("glyph placed by the terminal's autowrap");
    ReplayCell& c = at(column_, row_);
    c = pen_;
    c.glyph = cp;
    if (column_ == width_ - 1) {
      pending_wrap_ = true;
    } else {
      ++column_;
    }
  }

  void line_feed() {
    pending_wrap_ = false;
    if (!grid()) return;
    if (row_ < height_ - 1) {
      ++row_;
      return;
    }
    scrollback_.emplace_back(cells_.begin(), cells_.begin() + width_);
    cells_.erase(cells_.begin(), cells_.begin() + width_);
    ReplayCell blank = pen_;
    blank.glyph = ' ';
    blank.scrolled_in = true;
    cells_.insert(cells_.end(), static_cast<std::size_t>(width_), blank);
  }

  // The numbers of a parameter list; false if it holds anything but digits
  // and ";" (after an optional leading "?" when `private_ok`).
  bool numbers(std::vector<int>& out, bool& is_private) const {
    std::string_view p = params_;
    is_private = !p.empty() && p[0] == '?';
    if (is_private) p.remove_prefix(1);
    out.clear();
    if (p.empty()) return true;
    int value = 0;
    bool any = false;
    for (char ch : p) {
      if (ch == ';') {
        out.push_back(any ? value : -1);
        value = 0;
        any = false;
      } else if (ch >= '0' && ch <= '9') {
        if (value > 100000) return false;
        value = value * 10 + (ch - '0');
        any = true;
      } else {
        return false;
      }
    }
    out.push_back(any ? value : -1);  // -1: an empty field
    return true;
  }

  void csi(char final_byte) {
    std::vector<int> n;
    bool is_private = false;
    if (!numbers(n, is_private)) return fail("CSI parameters \"" + params_ + "\"");
    const std::string what = "CSI \"" + params_ + "\" " + final_byte;
    if (is_private) {
      if ((final_byte == 'h' || final_byte == 'l') && n.size() == 1 && n[0] == 25) {
        cursor_visible_ = final_byte == 'h';
        return;
      }
      return fail(what + " is not the display's");
    }
    switch (final_byte) {
      case 'H': return cursor_position(n, what);
      case 'm': return rendition(n, what);
      case 'K':
        if (n.size() > 1 || (n.size() == 1 && n[0] > 0)) return fail(what + " is not the display's");
        return erase(column_, row_, width_, row_ + 1);
      case 'n':
        if (n.size() == 1 && n[0] == 6) {
          ++queries_;
          return;
        }
        return fail(what + " is not the display's");
      default: return fail(what + " is not the display's");
    }
  }

  void cursor_position(const std::vector<int>& n, const std::string& what) {
    if (n.size() > 2) return fail(what + ": too many parameters");
    const int row = n.empty() || n[0] <= 0 ? 1 : n[0];
    const int column = n.size() < 2 || n[1] <= 0 ? 1 : n[1];
    pending_wrap_ = false;
    if (!grid()) return;
    if (row > height_ || column > width_) return fail(what + ": off the terminal");
    row_ = row - 1;
    column_ = column - 1;
  }

  void rendition(const std::vector<int>& n, const std::string& what) {
    ++sgr_count_;
    if (n.empty()) {
      pen_ = ReplayCell{};
      return;
    }
    for (std::size_t i = 0; i < n.size(); ++i) {
      const int code = n[i];
      auto colour_at = [&](ReplayColour& target) -> bool {
        // 38/48 ; 5 ; n  or  38/48 ; 2 ; r ; g ; b
        if (i + 2 < n.size() && n[i + 1] == 5 && n[i + 2] >= 0 && n[i + 2] <= 255) {
          target = {ReplayColour::Kind::Indexed, static_cast<std::uint32_t>(n[i + 2])};
          i += 2;
          return true;
        }
        if (i + 4 < n.size() && n[i + 1] == 2) {
          std::uint32_t rgb = 0;
          for (std::size_t k = 2; k <= 4; ++k) {
            if (n[i + k] < 0 || n[i + k] > 255) return false;
            rgb = rgb << 8 | static_cast<std::uint32_t>(n[i + k]);
          }
          target = {ReplayColour::Kind::Rgb, rgb};
          i += 4;
          return true;
        }
        return false;
      };
      if (code == 0 || code == -1) {
        pen_ = ReplayCell{};
      } else if (code == 5) {
        pen_.blink = true;
      } else if (code == 25) {
        pen_.blink = false;
      } else if (code >= 30 && code <= 37) {
        pen_.fg = {ReplayColour::Kind::Ansi, static_cast<std::uint32_t>(code - 30)};
      } else if (code >= 90 && code <= 97) {
        pen_.fg = {ReplayColour::Kind::Ansi, static_cast<std::uint32_t>(code - 90 + 8)};
      } else if (code >= 40 && code <= 47) {
        pen_.bg = {ReplayColour::Kind::Ansi, static_cast<std::uint32_t>(code - 40)};
      } else if (code == 38) {
        if (!colour_at(pen_.fg)) return fail(what + ": bad 38 colour");
      } else if (code == 48) {
        if (!colour_at(pen_.bg)) return fail(what + ": bad 48 colour");
      } else {
        return fail(what + ": SGR code " + std::to_string(code) + " is not the display's");
      }
    }
  }

  // Erased cells are blanks in the current colours.
  void erase(int from_column, int from_row, int to_column, int to_row) {
    if (!grid()) return;
    ReplayCell blank = pen_;
    blank.glyph = ' ';
    for (int r = from_row; r < to_row && r < height_; ++r)
      for (int c = (r == from_row ? from_column : 0); c < to_column; ++c) at(c, r) = blank;
  }

  int width_ = 0;
  int height_ = 0;
  int row_ = 0;
  int column_ = 0;
  bool pending_wrap_ = false;
  std::vector<ReplayCell> cells_;
  std::vector<std::vector<ReplayCell>> scrollback_;
  ReplayCell pen_;
  bool cursor_visible_ = true;
  int beeps_ = 0;
  int screens_wanted_ = 0;
  std::vector<std::vector<ReplayCell>> screens_at_beeps_;
  int queries_ = 0;
  int sgr_count_ = 0;

  State state_ = State::Ground;
  std::string params_;
  std::uint8_t utf8_lead_ = 0;
  int utf8_total_ = 0;
  int utf8_need_ = 0;
  char32_t code_point_ = 0;
  std::size_t offset_ = 0;
  std::string error_;
};

}  // namespace glimvora::testing
