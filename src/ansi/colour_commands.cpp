// ESC [ codes m: the subset of select graphic rendition the PC screen knows,
// applied to the console's attribute strictly left to right.
#include "ansi/colour_codes.hpp"
#include "ansi/interpreter.hpp"

namespace glimvora::ansi {

template <class Arithmetic>
void BasicInterpreter<Arithmetic>::set_rendition() {
  if (param_text_.empty()) param_text_.assign("0");  // ESC [ m is a reset
  while (!param_text_.empty()) apply_rendition(next_param<Arithmetic>(param_text_));
  reset_sequence();
}

// One code of ESC [ m; every code the PC screen does not know is ignored.
template <class Arithmetic>
void BasicInterpreter<Arithmetic>::apply_rendition(int code) {
  console_.set_attr(colour_codes::after_code(console_.attr(), code));
}

template class BasicInterpreter<WideArithmetic>;
template class BasicInterpreter<DosArithmetic>;

}  // namespace glimvora::ansi
