#pragma once
#include "console/display.hpp"
#include "dos/pc.hpp"

namespace glimvora::dos {

// The model mirrored into the text-mode video memory of the active page.
// The model's cells have the adapter's own layout (glyph byte, attribute
// byte), so a changed span of a row is one copy, and a scroll of the window
// is the video BIOS's scroll of the same rectangle: the screen follows the
// model operation by operation, and cells the program never wrote keep what
// was on the screen before it started. Only what lies within the real
// screen is written; the hardware cursor follows the model's.
class TextScreen final : public console::Display {
 public:
  // The screen as it is once start_screen has brought it into a text mode.
  explicit TextScreen(Pc& pc) : pc_(pc), columns_(pc.columns()), rows_(pc.rows()) {}

  // Each mirrors every change at once: all take the changes.
  bool update(console::Console& console, bool flush) override;
  bool scrolling(console::Console& console) override;
  bool beep(console::Console& console) override;

 private:
  void mirror(console::Console& console);

  Pc& pc_;
  int columns_;
  int rows_;
  ScreenPlace cursor_{-1, -1};  // where the hardware cursor was put last
};

}  // namespace glimvora::dos
