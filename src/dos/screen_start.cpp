/*
 * Takes the console's start state from the PC, once any graphics mode has given way to text.
 */
#include "dos/screen_start.hpp"

namespace glimvora::dos {

console::StartState start_screen(Pc& pc) {
  if (pc.graphics_mode()) pc.set_colour_text_mode();
  const ScreenPlace cursor = pc.cursor();
  // An attribute of 9Fh becomes 1Fh.
  return {.width = pc.columns(),
          .height = pc.rows(),
          .cursor_column = cursor.column,
          .cursor_row = cursor.row,
          .startup_attr = static_cast<console::Attribute>(pc.attribute_under_cursor() & 0x7F)};
}

}  // namespace glimvora::dos
