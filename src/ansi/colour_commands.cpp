// ESC [ codes m: the subset of select graphic rendition the PC screen knows,
// applied to the console's attribute strictly left to right.
#include "ansi/colour_codes.hpp"
#include "ansi/interpreter.hpp"

namespace glimvora::ansi {

void Interpreter::set_rendition() {
  if (param_text_.empty()) param_text_.assign("0");  // ESC [ m is a reset
  while (!param_text_.empty()) apply_rendition(next_param(param_text_));
  reset_sequence();
}

// One code of ESC [ m; every code the PC screen does not know is ignored.
void Interpreter::apply_rendition(int code) { console_.set_attr(colour_codes::after_code(console_.attr(), code)); }

}  // namespace glimvora::ansi
