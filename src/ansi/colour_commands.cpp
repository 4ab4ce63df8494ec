// ESC [ codes m: the subset of select graphic rendition the PC screen knows,
// applied to the console's attribute strictly left to right.
#include "ansi/interpreter.hpp"

namespace glimvora::ansi {

void Interpreter::set_rendition() {
  if (param_text_.empty()) param_text_.assign("0");  // ESC [ m is a reset
  while (!param_text_.empty()) apply_rendition(next_param(param_text_));
  reset_sequence();
}

// ESC [ ... m whole within the block, with fields of at most four digits
// and at most 64 characters in all (nearly every one in real art): applied
// straight from the bytes, with the effect set_rendition would have. Returns
// the byte after the m; or null for anything else, the attribute as it was.
const std::uint8_t* Interpreter::quick_rendition(const std::uint8_t* p, const std::uint8_t* end) {
  const std::uint8_t* const limit = end - p > 64 ? p + 64 : end;
  const console::Attribute before = console_.attr();
  auto give_up = [&]() -> const std::uint8_t* {
    console_.set_attr(before);
    return nullptr;
  };
  if (p < limit && *p == 'm') {
    apply_rendition(0);  // ESC [ m is a reset
    return p + 1;
  }
  for (;;) {
    int code = 0;
    const std::uint8_t* const field = p;
    for (; p < limit && static_cast<unsigned>(*p - '0') <= 9u; ++p) {
      if (p - field == 4) return give_up();
      code = code * 10 + (*p - '0');
    }
    if (p == limit) return give_up();
    apply_rendition(code);
    if (*p == 'm') return p + 1;
    if (*p != ';') return give_up();
    ++p;
    if (p < limit && *p == 'm') return p + 1;  // a ';' at the end starts no field
  }
}

// One code of ESC [ m; every code the PC screen does not know is ignored.
void Interpreter::apply_rendition(int code) {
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

// Swaps the three-bit colours; intensity is lost, blink stays.
void Interpreter::reverse_video() {
  console_.low_video();
  const console::Attribute a = console_.attr();
  console_.set_attr(static_cast<console::Attribute>(((a & 0x07) << 4) | ((a & 0x70) >> 4) | (a & 0x80)));
}

}  // namespace glimvora::ansi
