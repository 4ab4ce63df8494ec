// ESC [ codes m: the subset of select graphic rendition the PC screen knows,
// applied to the console's attribute strictly left to right.
#include "ansi/interpreter.hpp"

namespace glimvora::ansi {

void Interpreter::set_rendition() {
  if (param_text_.empty()) param_text_.assign("0");  // ESC [ m is a reset
  while (!param_text_.empty()) {
    const int code = next_param(param_text_);
    switch (code) {
      case 0:  // light grey on black; not the attribute the console started with
        console_.low_video();
        console_.set_foreground(7);
        console_.set_background(0);
        break;
      case 1:
        console_.high_video();
        break;
      case 5:
        console_.set_attr(console_.attr() | 0x80);
        break;
      case 7:
        reverse_video();
        break;
      case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37:
        console_.set_attr((console_.attr() & 0xF8) | ansi_colour_map[code - 30]);
        break;
      case 40: case 41: case 42: case 43: case 44: case 45: case 46: case 47:
        console_.set_background(ansi_colour_map[code - 40]);
        break;
      default:  // every other code is ignored
        break;
    }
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
