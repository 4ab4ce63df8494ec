#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/console.hpp"
#include "vt/colour_table.hpp"
#include "vt/glyph_table.hpp"
#include "vt/output_buffer.hpp"

namespace glimvora::vt {

using console::Attribute;
using console::Cell;
using console::Console;

// The terminal's size and where the model's rows stand on it.
struct TerminalGeometry {
  int width = 80;
  int height = 25;
  int band_top = 0;  // terminal row (0-based) of the model's row 0; may be < 0
  // The model's top rows whose terminal rows still hold the user's earlier
  // output (see Placement::user_rows); the picture has not painted them.
  int user_rows = 0;
};

// Where the terminal's cursor is left when the program ends (0-based).
struct ExitPlace {
  int row = 0;
  int column = 0;
  bool line_end = false;  // then CR LF: column 1 of the next row, scrolling at the bottom
};

// Turns what changed in the model into terminal output in a memory buffer,
// handed to the sink in pieces of at least write_threshold bytes (or when
// asked). It keeps a shadow of what the terminal shows, so only cells that
// differ are painted, and only the changed parts of the colour are sent.
//
// The picture is a canvas on the terminal: a row the model writes is painted
// whole (all its cells, the blanks in 07h too), a row it never writes keeps
// the terminal's own text. The user's rows at the top of the band move up,
// out of the band, before the picture paints any of them. The screen is
// never cleared at once: rows are painted or erased one by one.
//
// Output vocabulary: cursor position (CSI r;c H), SGR (0, 5, 25 and the
// colours of the mode), erase to end of line (CSI K), CR, LF, BEL and UTF-8
// text. Nothing is written past the terminal's last column and nothing
// relies on its autowrap; every row starts with a cursor position.
class TerminalEncoder {
 public:
  static constexpr std::size_t write_threshold = 4096;

  TerminalEncoder(const GlyphTable& glyphs, ColourMode mode, int model_width, int model_height,
                  TerminalGeometry geometry, OutputSink& sink);

  // Brings every row up to date (see RowState): the model's changes are
  // all taken.
  void encode_changes(const Console& console);
  // The model's window is about to scroll up one row: the leaving row is
  // painted first, so it leaves exactly as it was. The other rows' changes
  // wait for the next encode.
  void scroll(const Console& console);
  // Terminal cursor to the model's cursor (clipped), if it is not there.
  void place_cursor(const Console& console);
  // BEL, after the pending changes (encode_changes): what came before it
  // shows first.
  void beep(const Console& console);

  // The terminal changed under the picture (a resize, a resume): at the next
  // encode the rows the picture wrote are painted again on the bottom rows
  // and the band's other rows are erased, one by one.
  void repaint_on_bottom(int width, int height);
  // Where the terminal's cursor is known to stand (0-based), as at start;
  // -1, -1 when something else moved it.
  void assume_cursor(int row, int column) {
    cursor_row_ = row;
    cursor_column_ = column;
  }

  // The model's cursor on the terminal, 0-based and clipped to it.
  void terminal_cursor(const Console& console, int& row, int& column) const;
  // At the model's cursor; when that is not at column 1 (column 81
  // included), column 1 of the next row, as the PC's prompt began with a
  // line end: the next line never covers the picture.
  ExitPlace exit_place(const Console& console) const;

  bool over_threshold() const { return output_.over_threshold(); }
  void drain() { output_.drain(); }  // hands everything buffered to the sink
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
  // What the terminal shows of a model row (one per shadow row, ring order).
  enum class RowState : std::uint8_t {
    Foreign,  // never written: the terminal's own text, left alone
    Blotted,  // never written, but the terminal shows something else there: erased
    Stale,    // written, but the shadow is not what the terminal shows: painted whole
    Shown,    // written, and the shadow is what the terminal shows
  };
  RowState& row_state(int model_row) { return row_state_[static_cast<std::size_t>(ring_row(model_row))]; }
  void encode_row(const Console& console, int model_row);
  static int run_to_end(const Cell* cells, int first, int last);
  template <bool compare>
  void paint_row(const Cell* cells, std::uint32_t* shadow, int row, int first, int last);
  void erase_row(int row);
  bool writes_user_rows(const Console& console, int below) const;
  void move_user_rows_out();
  void advance_band();
  void all_rows_moved();
  void move_to(int row, int column);
  void set_colour(Attribute a);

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

  // The most bytes each step touches in the output buffer (see OutputBuffer).
  // A cursor place: ESC [ row ; column H, each at most 5 digits.
  static constexpr std::size_t move_most = 14;
  // A change of colour, copied whole, or composed with its pieces copied whole.
  static constexpr std::size_t colour_most = sizeof(ColourChange::text) + sizeof(Piece::text);
  // What one cell adds: a cursor place, a change of colour and its glyph.
  static constexpr std::size_t cell_most = move_most + sizeof(ColourChange::text) + sizeof(Glyph);
  static constexpr std::size_t row_most(int cells) {
    return static_cast<std::size_t>(cells) * cell_most + colour_most;
  }
  // Past a whole row: the cursor moves around it, the scrolls of the band.
  static constexpr std::size_t step_slack = 256;

  GlyphTable glyphs_;
  Piece foreground_[16];
  Piece background_[8];
  Piece blink_[2];                                  // blink off, on
  std::array<ColourChange, 256> colour_changes_{};  // direct-mapped by a hash of the key
  int model_width_;
  int model_height_;
  TerminalGeometry geometry_;
  int columns_;     // model columns shown: min(model width, terminal width)
  bool can_erase_;  // the picture's right edge is the terminal's
  OutputBuffer output_;

  std::vector<std::uint32_t> shadow_;  // per model cell: glyph | attr << 8, or unknown
  int shadow_origin_ = 0;              // ring: a scroll moves it instead of the rows
  std::vector<RowState> row_state_;    // per shadow row
  bool rows_unsettled_ = false;        // some row is Blotted or Stale

  int cursor_row_ = -1;  // terminal cursor as far as known; -1 unknown
  int cursor_column_ = -1;
  int colour_ = -1;  // attribute the terminal draws in; -1 unknown
};

}  // namespace glimvora::vt
