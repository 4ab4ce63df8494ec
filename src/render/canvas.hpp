#pragma once
#include <cstdint>
#include <span>

#include "console/console.hpp"
#include "console/shown_colours.hpp"

namespace glimvora::render {

class Input;
class Progress;

// Where the canvas goes, row by row: always 80 cells a row.
class CanvasWriter {
 public:
  virtual ~CanvasWriter() = default;
  // Whether the number of rows must be known before the first (a PNG header
  // holds the height): the art is then run through twice, once to count.
  virtual bool needs_row_count() const { return false; }
  // Before the first row: the number of rows, or -1 when not asked for.
  virtual void begin(std::int64_t /*rows*/) {}
  virtual void write_row(std::span<const console::Cell> cells) = 0;
  // After the last row.
  virtual void finish() = 0;
};

struct CanvasOptions {
  bool screen_only = false;  // the final screen, all 25 rows, and nothing else
  console::BitSeven bit_seven = console::BitSeven::Blink;
};

// A row that shows nothing but black: blanks on a black background, as an
// untouched row shows. Such rows at the end of the canvas are left off.
bool shows_nothing(std::span<const console::Cell> cells, console::BitSeven bit_seven);

// Runs the art through the interpreter on the 80 x 25 console and hands the
// canvas to the writer: every row that scrolled out of the window, in order,
// as it was when it left, then the final screen, without the rows at the end
// that show nothing (at least one row is always written). Each row goes out
// as soon as it is known, so memory does not grow with the file.
void render_canvas(Input& input, const CanvasOptions& options, CanvasWriter& writer, Progress& progress);

}  // namespace glimvora::render
