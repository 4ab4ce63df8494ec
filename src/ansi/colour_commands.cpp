// ESC [ codes m: the subset of select graphic rendition the PC screen knows,
// applied to the console's attribute strictly left to right.
#include "ansi/interpreter.hpp"

namespace glimvora::ansi {

void Interpreter::set_rendition() {
  if (param_text_.empty()) param_text_.assign("0");  // ESC [ m is a reset
  while (!param_text_.empty()) {
    const int code = next_param(param_text_);
    if (code == 0) {
      // Light grey on black; not the attribute the console started with.
      console_.low_video();
      console_.set_foreground(7);
      console_.set_background(0);
    } else if (code == 1) {
      console_.high_video();
    } else if (code == 5) {
      console_.set_attr(console_.attr() | 0x80);
    } else if (code == 7) {
      reverse_video();
    } else if (code >= 30 && code <= 37) {
      console_.set_attr((console_.attr() & 0xF8) | ansi_colour_map[code - 30]);
    } else if (code >= 40 && code <= 47) {
      console_.set_background(ansi_colour_map[code - 40]);
    }
    // Every other code is ignored.
  }
  reset_sequence();
}

// Swaps the three-bit colours; intensity is lost, blink stays.
void Interpreter::reverse_video() {
  console_.low_video();
  const console::Attribute a = console_.attr();
  console_.set_attr(static_cast<console::Attribute>(((a & 0x07) << 4) | ((a & 0x70) >> 4) | (a & 0x80)));
}

}  // namespace glimvora::ansi
