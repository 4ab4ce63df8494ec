#pragma once
#include <windows.h>

#include <vector>

#include "console/display.hpp"
#include "windows/cell_glyphs.hpp"

namespace glimvora::windows {

// The model mirrored on a Windows console screen buffer. Cells are written
// with their attributes through the cell-writing function, never as text the
// console would interpret, so no byte of the file acts as a console command.
// The PC attribute byte is the console's attribute as it stands: bit 7 is a
// bright background there. The console's own default attribute is never
// changed. The model's screen starts at buffer row `origin_row`.
class ConsoleDisplay final : public console::Display {
 public:
  ConsoleDisplay(HANDLE output, const CellGlyphs& glyphs, int origin_row);

  bool update(console::Console& console, bool flush) override;
  // The console buffer scrolls as the window does, in attr; the changes
  // move with their rows and wait for the next update.
  bool scrolling(console::Console& console) override;
  // The system's default beep, after the cells written before it.
  bool beep(console::Console& console) override;
  // Every cell is written again at the next update (after a resize).
  void repaint(console::Console&) override { repaint_all_ = true; }

 private:
  // Puts the console's cursor where the model's is.
  void place_cursor(const console::Console& console);
  void write_row(const console::Console& console, int row, int first, int last);

  HANDLE output_;
  CellGlyphs glyphs_;
  int origin_row_;
  bool repaint_all_ = false;
  std::vector<CHAR_INFO> row_;  // the cells of one row on their way out
};

}  // namespace glimvora::windows
