#pragma once
#include <cstddef>

#include "console/display.hpp"
#include "vt/terminal_display.hpp"

namespace glimvora::posix {

using console::Console;
using console::Display;

// Autowrap is off while the picture is shown: a terminal that draws some
// glyph wider than the viewer counts (ambiguous-width characters) can then
// never wrap its last row and scroll the picture. The restoring bytes turn
// it on again.
inline constexpr char autowrap_off[] = "\x1b[?7l";
inline constexpr char autowrap_on[] = "\x1b[?7h";

// The size of the terminal on `fd`; false when it is none or tells none.
bool terminal_size(int fd, int& width, int& height);

// The display the viewer draws on: the terminal display writing to `sink`,
// measuring the terminal for a repaint and keeping the restoring bytes in
// step with the model's cursor. The terminal builds it on standard output;
// the benchmarks build the same on a sink in memory, so they measure what a
// run does per block.
class WatchedDisplay final : public Display {
 public:
  // With `on_terminal` a repaint measures the terminal on standard output
  // and paints the picture on its bottom rows; without it, none is done.
  WatchedDisplay(const vt::GlyphTable& glyphs, vt::ColourMode mode, int model_width, int model_height,
                 vt::TerminalGeometry geometry, vt::OutputSink& sink, bool on_terminal);

  bool update(Console& console, bool flush) override;
  bool scrolling(Console& console) override { return display_.scrolling(console); }
  bool beep(Console& console) override { return display_.beep(console); }
  void repaint(Console& console) override;

  // While the terminal echoes what is typed, its cursor is not where this
  // display left it.
  void set_line_input(bool on) { line_input_ = on; }
  // The terminal is given back: no repaint from now on.
  void stop_repaints() { on_terminal_ = false; }
  // Bytes of the terminal's own, after what the display holds.
  void send_now(const char* bytes, std::size_t size);
  vt::TerminalEncoder& encoder() { return display_.encoder(); }

 private:
  void note_cursor(const Console& console);

  vt::TerminalDisplay display_;
  vt::OutputSink& sink_;
  bool on_terminal_;
  bool line_input_ = false;
  vt::ExitPlace noted_{-1, -1, false};
};

}  // namespace glimvora::posix
