#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "console/console.hpp"
#include "vt/colour_table.hpp"
#include "vt/glyph_table.hpp"
#include "vt/output_sink.hpp"

namespace glimvora::vt {

using console::Attribute;
using console::Cell;
using console::Console;

// The terminal's size and where the model's rows stand on it.
struct TerminalGeometry {
  int width = 80;
  int height = 25;
  int band_top = 0;  // terminal row (0-based) of the model's row 0; may be < 0
};

// Turns what changed in the model into terminal output in a memory buffer,
// handed to the sink in pieces of at least write_threshold bytes (or when
// asked). It keeps a shadow of what the terminal shows, so only cells that
// differ are painted, and only the changed parts of the colour are sent.
//
// Output vocabulary: cursor position (CSI r;c H), SGR (0, 5, 25 and the
// colours of the mode), erase to end of line and of screen (CSI K, CSI J),
// CR, LF, BEL and UTF-8 text. Nothing is written past the terminal's last
// column and nothing relies on its autowrap; every row starts with a cursor
// position.
class TerminalEncoder {
 public:
  static constexpr std::size_t write_threshold = 4096;

  TerminalEncoder(const GlyphTable& glyphs, ColourMode mode, int model_width, int model_height,
                  TerminalGeometry geometry, OutputSink& sink);

  // Paints every dirty span (and every row due for a repaint) that differs
  // from the shadow, then marks the model clean.
  void encode_changes(Console& console);
  // The model's window is about to scroll up one row: the pending changes
  // are painted first, so the leaving row leaves exactly as it was.
  void scroll(Console& console);
  // Terminal cursor to the model's cursor (clipped), if it is not there.
  void place_cursor(const Console& console);
  // BEL, after the pending changes: what came before it shows first.
  void beep(Console& console);

  // The terminal changed under the picture (a resize, a resume): the whole
  // model is painted again on its bottom rows at the next encode.
  void repaint_on_bottom(int width, int height) { repaint_at(width, height, height - model_height_); }
  // The same with the band's top on the given terminal row (0-based).
  void repaint_at(int width, int height, int band_top);
  // Where the terminal's cursor is known to stand (0-based), as at start;
  // -1, -1 when something else moved it.
  void assume_cursor(int row, int column) {
    cursor_row_ = row;
    cursor_column_ = column;
  }

  // The model's cursor on the terminal, 0-based and clipped to it.
  void terminal_cursor(const Console& console, int& row, int& column) const;

  bool over_threshold() const { return size_ >= write_threshold; }
  void drain();  // hands everything buffered to the sink
  const TerminalGeometry& geometry() const { return geometry_; }

 private:
  static constexpr std::uint32_t unknown = 0xFFFFFFFFu;

  int ring_row(int model_row) const {
    const int r = shadow_origin_ + model_row;
    return r >= model_height_ ? r - model_height_ : r;
  }
  std::uint32_t* shadow_row(int model_row) {
    return &shadow_[static_cast<std::size_t>(ring_row(model_row)) * model_width_];
  }
  void encode_row(const Cell* cells, int model_row, int first, int last);
  void move_to(int row, int column);
  void set_colour(Attribute a);
  void put(const char* text, std::size_t length);
  void make_room();

  // An SGR parameter group with its leading ";", padded for fixed copies.
  struct Piece {
    char text[32] = {};
    std::uint8_t length = 0;
  };
  static Piece piece_of(const char* text, std::size_t length);
  char* compose_colour(char* out, int old, Attribute a) const;

  // One change of colour as sent: the attributes before and after (key:
  // before << 8 | after; 0 never occurs, as a change is to another
  // attribute) and the whole SGR sequence, padded for one fixed copy.
  struct ColourChange {
    std::uint16_t key = 0;
    std::uint8_t length = 0;
    char text[45] = {};  // the longest, in 24-bit colour, is 39
  };
  [[gnu::noinline]] void learn_colour_change(ColourChange& change, std::uint16_t key) const;

  GlyphTable glyphs_;
  Piece foreground_[16];
  Piece background_[8];
  Piece blink_[2];  // blink off, on
  std::array<ColourChange, 256> colour_changes_{};  // direct-mapped by a hash of the key
  int model_width_;
  int model_height_;
  TerminalGeometry geometry_;
  int columns_;      // model columns shown: min(model width, terminal width)
  bool can_erase_;   // the picture's right edge is the terminal's
  OutputSink& sink_;

  std::vector<std::uint32_t> shadow_;  // per model cell: glyph | attr << 8, or unknown
  int shadow_origin_ = 0;              // ring: a scroll moves it instead of the rows
  // Per shadow row (ring order): nothing of it is known, so every cell is painted.
  std::vector<std::uint8_t> row_unknown_;
  std::vector<std::uint8_t> force_row_;  // rows to compare whole against the shadow
  bool any_forced_ = false;
  bool repaint_all_ = false;
  bool clear_band_ = false;

  int cursor_row_ = -1;  // terminal cursor as far as known; -1 unknown
  int cursor_column_ = -1;
  int colour_ = -1;      // attribute the terminal draws in; -1 unknown

  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t size_ = 0;
};

}  // namespace glimvora::vt
