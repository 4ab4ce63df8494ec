/*
 * Wraps the terminal display so that the signal handlers know where to leave the cursor. An update
 * draws first and then notes the exit place, which goes to the shared signal state only when it
 * has changed. A repaint measures standard output afresh, and bytes sent directly go to the sink
 * the display was built on.
 */
#include "posix/watched_display.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include "posix/terminal_signals.hpp"

namespace glimvora::posix {

bool terminal_size(int fd, int& width, int& height) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  width = ws.ws_col;
  height = ws.ws_row;
  return true;
}

WatchedDisplay::WatchedDisplay(const vt::GlyphTable& glyphs, vt::ColourMode mode, int model_width,
                               int model_height, vt::TerminalGeometry geometry, vt::OutputSink& sink,
                               bool on_terminal)
    : display_(glyphs, mode, model_width, model_height, geometry, sink),
      sink_(sink),
      on_terminal_(on_terminal) {}

bool WatchedDisplay::update(Console& console, bool flush) {
  // The terminal's echo has moved the cursor, so the encoder must not count on where it left it;
  // -1, -1 stands for no known place.
  if (line_input_) display_.encoder().assume_cursor(-1, -1);
  const bool took = display_.update(console, flush);
  note_cursor(console);
  return took;
}

void WatchedDisplay::repaint(Console&) {
  int width = 0, height = 0;
  if (!on_terminal_ || !terminal_size(STDOUT_FILENO, width, height)) return;
  // After a suspension the shell had the terminal, with autowrap on.
  if (!line_input_) send_now(autowrap_off, sizeof autowrap_off - 1);
  display_.encoder().repaint_on_bottom(width, height);
}

void WatchedDisplay::note_cursor(const Console& console) {
  const vt::ExitPlace place = display_.encoder().exit_place(console);
  if (place.row == noted_.row && place.column == noted_.column && place.line_end == noted_.line_end) return;
  noted_ = place;
  set_restore_place(place.row, place.column, place.line_end);
}

void WatchedDisplay::send_now(const char* bytes, std::size_t size) {
  // Drained first, so that bytes the encoder still holds stay ahead of these.
  display_.encoder().drain();
  sink_.write(bytes, size);
}

}  // namespace glimvora::posix
