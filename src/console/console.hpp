#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/attribute.hpp"
#include "console/display.hpp"
#include "console/key_source.hpp"

namespace glimvora::console {

struct Cell {
  std::uint8_t glyph = ' ';
  Attribute attr = 0x07;
  friend bool operator==(Cell, Cell) = default;
};

// Art changes colour every few glyphs, so runs are short and of every
// length: a copy loop would end at a different count each time, which the
// processor cannot foresee. Instead the first n of `width` cells take the
// glyphs in `a` and the others are stored back as they were: the same work
// for every n up to `width`. Both the cells and the glyphs must have `width`
// of them readable (and the cells writable).
namespace glyph_merge {

inline constexpr int width = 16;

static_assert(std::endian::native == std::endian::little && sizeof(Cell) == 2,
              "a cell is its glyph, then its attribute, in one 16-bit word");

// Word by word, for every processor.
inline void portable(Cell* out, const std::uint8_t* glyphs, int n, Attribute a) {
  std::uint16_t words[width];
  std::memcpy(words, out, sizeof words);
  for (int i = 0; i < width; ++i) {
    // All ones where the cell keeps its word: no branch on n.
    const auto keep = static_cast<std::uint16_t>(-static_cast<int>(i >= n));
    const auto glyph = static_cast<std::uint16_t>(glyphs[i] | a << 8);
    words[i] = static_cast<std::uint16_t>((words[i] & keep) | (glyph & ~keep));
  }
  std::memcpy(out, words, sizeof words);
}

#if defined(__SSE2__)
// Glyph bytes interleaved with the attribute are the cells; a compare of
// each cell's index with n selects between them and the cells as they were.
inline void sse2(Cell* out, const std::uint8_t* glyphs, int n, Attribute a) {
  const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(glyphs));
  const __m128i attr = _mm_set1_epi8(static_cast<char>(a));
  const __m128i count = _mm_set1_epi16(static_cast<short>(n));
  auto merge = [count](Cell* to, __m128i cells, __m128i index) {
    const __m128i take = _mm_cmplt_epi16(index, count);
    const __m128i was = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    const __m128i merged = _mm_or_si128(_mm_and_si128(take, cells), _mm_andnot_si128(take, was));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), merged);
  };
  merge(out, _mm_unpacklo_epi8(text, attr), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
  merge(out + 8, _mm_unpackhi_epi8(text, attr), _mm_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15));
}
#endif

inline void merge(Cell* out, const std::uint8_t* glyphs, int n, Attribute a) {
#if defined(__SSE2__)
  sse2(out, glyphs, n, a);
#else
  portable(out, glyphs, n, a);
#endif
}

}  // namespace glyph_merge

// A window corner: column and row, 0-based on the screen.
struct Corner {
  std::uint8_t column = 0;
  std::uint8_t row = 0;
  friend bool operator==(Corner, Corner) = default;
};

// What the backend knows when the console starts.
struct StartState {
  int width = 80;         // screen columns, 80..max_side
  int height = 25;        // screen rows, 25..max_side
  int cursor_column = 0;  // 0-based place of the cursor on the screen
  int cursor_row = 0;
  Attribute startup_attr = 0x07;
};

// Columns [first, last) of one row that changed since the display last
// looked; empty when first >= last.
struct Span {
  std::uint8_t first = 0;
  std::uint8_t last = 0;
  bool empty() const { return first >= last; }
};

// The bytes write_char acts on instead of showing them; every other byte is
// a glyph. The interpreter's quick path writes runs without these.
enum class Control : std::uint8_t { bell = 7, backspace = 8, line_feed = 10, carriage_return = 13 };
inline constexpr Control controls[] = {Control::bell, Control::backspace, Control::line_feed,
                                       Control::carriage_return};
constexpr bool is_control(std::uint8_t ch) {
  for (Control c : controls)
    if (ch == static_cast<std::uint8_t>(c)) return true;
  return false;
}

// The text screen: cells, cursor, the current attribute and the window.
// All rules of wrap, scroll and clipping live here. Places given to goto_xy
// and returned by where_x/where_y are 1-based and relative to the window.
class Console {
 public:
  // Window corners are 8-bit, so no screen is wider or taller than this.
  static constexpr int max_side = 255;

  // The cells are allocated here, once for the whole run.
  Console(const StartState& start, Display& display, KeySource& keys);
  ~Console() { delete[] cells_; }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Character output: BEL beeps, BS, LF and CR move the cursor, every other
  // byte is a glyph written at the cursor in attr, with wrap and scroll.
  void write_char(std::uint8_t ch);
  // Glyphs only (no control meaning), while they fit before the wrap: writes
  // as many of `count` bytes as stay on the cursor's row without wrapping,
  // and returns how many it wrote. Same effect as write_char for each.
  // `readable` is how many bytes may be read from `glyphs` (at least
  // `count`): with merge_width of them a short run takes the fixed merge.
  int write_glyphs(const std::uint8_t* glyphs, int count, std::ptrdiff_t readable = 0) {
    // Stop before the window's last column: the glyph there wraps.
    int n = window_max_.column - cursor_column_;
    if (count < n) n = count;
    if (width_ - cursor_column_ < n) n = width_ - cursor_column_;
    if (n <= 0) return 0;
    Cell* out = row_ptr(cursor_row_) + cursor_column_;
    const Attribute a = attr_;
    if (n <= merge_width && readable >= merge_width) {
      glyph_merge::merge(out, glyphs, n, a);
    } else {
      for (int i = 0; i < n; ++i) out[i] = Cell{glyphs[i], a};
    }
    mark_dirty(cursor_row_, cursor_column_, cursor_column_ + n);
    cursor_column_ += n;
    return n;
  }
  // The text, then CR LF.
  void write_line(const char* text, int length);

  void goto_xy(int column, int row);  // low 8 bits of each count
  std::uint8_t where_x() const { return static_cast<std::uint8_t>(cursor_column_ - window_min_.column + 1); }
  std::uint8_t where_y() const { return static_cast<std::uint8_t>(cursor_row_ - window_min_.row + 1); }
  void clear_screen();
  void clear_eol();

  Attribute attr() const { return attr_; }
  void set_attr(Attribute a) { attr_ = a; }
  Attribute startup_attr() const { return startup_attr_; }
  void set_foreground(std::uint8_t colour) { attr_ = with_foreground(attr_, colour); }
  void set_background(std::uint8_t colour) { attr_ = with_background(attr_, colour); }
  void low_video() { attr_ = with_intensity(attr_, false); }
  void high_video() { attr_ = with_intensity(attr_, true); }

  Corner window_min() const { return window_min_; }
  Corner window_max() const { return window_max_; }
  void set_window_max(Corner corner) { window_max_ = corner; }

  // Shows everything still held back, then blocks for a key
  // (KeySource::no_keyboard when there is none); the screen is shown again
  // whenever the key source says it must be during the wait.
  int read_key();
  // Lets the display mirror what changed, the whole screen when the key
  // source says it must be shown again; `flush` as in Display::update. The
  // model is clean afterwards unless the display kept the changes for later.
  void present(bool flush) {
    if (keys_.take_repaint()) display_.repaint(*this);
    if (display_.update(*this, flush)) mark_clean();
  }

  // --- for displays ---
  int width() const { return width_; }
  int height() const { return height_; }
  // 0-based cursor place on the screen; the column may lie one past the
  // window's right edge (after the write at the bottom-right corner).
  int cursor_column() const { return cursor_column_; }
  int cursor_row() const { return cursor_row_; }
  const Cell* row(int screen_row) const { return row_ptr(screen_row); }
  Cell cell(int column, int screen_row) const { return row_ptr(screen_row)[column]; }
  Span dirty_span(int screen_row) const { return dirty_[row_index_[screen_row]]; }
  bool any_dirty() const { return any_dirty_; }

 private:
  // After the display took the changes: only the model decides when.
  void mark_clean();
  Cell* row_ptr(int screen_row) { return &cells_[static_cast<std::size_t>(row_index_[screen_row]) * width_]; }
  const Cell* row_ptr(int screen_row) const {
    return &cells_[static_cast<std::size_t>(row_index_[screen_row]) * width_];
  }
  void mark_dirty(int screen_row, int first, int last) {
    Span& s = dirty_[row_index_[screen_row]];
    if (s.empty()) {
      s = {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(last)};
    } else {
      if (first < s.first) s.first = static_cast<std::uint8_t>(first);
      if (last > s.last) s.last = static_cast<std::uint8_t>(last);
    }
    any_dirty_ = true;
  }
  // The cell storage has this many cells of slack past its last row, so a
  // short run at the end of it takes the fixed merge too.
  static constexpr int merge_width = glyph_merge::width;
  void blank(int screen_row, int first, int last);  // columns [first, last)
  void line_feed();
  void scroll_window();
  void put_glyph(std::uint8_t glyph);

  Display& display_;
  KeySource& keys_;
  int width_;
  int height_;
  Cell* cells_;  // height_ rows of width_ cells, in storage order, then merge_width of slack
  // Screen row -> storage row: a scroll of a full-width window rotates this
  // instead of moving cells.
  std::array<std::uint8_t, max_side> row_index_{};
  std::array<Span, max_side> dirty_{};  // by storage row
  bool any_dirty_ = false;
  int cursor_column_ = 0;
  int cursor_row_ = 0;
  Attribute attr_;
  Attribute startup_attr_;
  Corner window_min_;
  Corner window_max_;
};

}  // namespace glimvora::console
