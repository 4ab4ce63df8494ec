// ESC [ codes m: the subset of select graphic rendition the PC screen knows,
// applied to the console's attribute strictly left to right.
#include "ansi/interpreter.hpp"

#include <array>

namespace glimvora::ansi {

void Interpreter::set_rendition() {
  if (param_text_.empty()) param_text_.assign("0");  // ESC [ m is a reset
  while (!param_text_.empty()) apply_rendition(next_param(param_text_));
  reset_sequence();
}

// ESC [ ... m whole within the block, with fields of at most four digits
// and at most 64 characters in all (nearly every one in real art): applied
// straight from the bytes after ESC [, with the effect set_rendition would
// have, and `p` moved past the m. Anything else gives false with the
// attribute as it was and `p` at the first byte not looked at; the bytes
// before it are parameter characters, for param_text.
bool Interpreter::quick_rendition(const std::uint8_t*& p, const std::uint8_t* end) {
  const std::uint8_t* const limit = end - p > 64 ? p + 64 : end;
  const console::Attribute before = console_.attr();
  if (p < limit && *p == 'm') {
    apply_rendition(0);  // ESC [ m is a reset
    ++p;
    return true;
  }
  for (;;) {
    int code = 0;
    const std::uint8_t* const field = p;
    for (; p < limit && static_cast<unsigned>(*p - '0') <= 9u; ++p) {
      if (p - field == 4) break;
      code = code * 10 + (*p - '0');
    }
    if (p == limit || (*p != 'm' && *p != ';')) break;  // a fifth digit too
    apply_rendition(code);
    if (*p++ == 'm') return true;
    if (p < limit && *p == 'm') {  // a ';' at the end starts no field
      ++p;
      return true;
    }
  }
  console_.set_attr(before);
  return false;
}

namespace {
// What each code 0-47 does to the attribute, as (a & keep) | add: the
// effect of the console's colour operations named beside each. Codes
// without an entry change nothing; code 7 is reverse_video. A table, not a
// switch: art changes colour every few bytes, and a jump per code costs
// more than the code's work.
struct Effect {
  std::uint8_t keep = 0xFF;
  std::uint8_t add = 0;
};
constexpr std::array<Effect, 48> effects = [] {
  std::array<Effect, 48> e{};
  e[0] = {0x00, 0x07};  // low_video, set_foreground(7), set_background(0)
  e[1] = {0xFF, 0x08};  // high_video
  e[5] = {0xFF, 0x80};  // blink
  for (int i = 0; i < 8; ++i) {
    e[30 + i] = {0xF8, ansi_colour_map[i]};
    e[40 + i] = {0x8F, static_cast<std::uint8_t>(ansi_colour_map[i] << 4)};  // set_background
  }
  return e;
}();
}  // namespace

// One code of ESC [ m; every code the PC screen does not know is ignored.
void Interpreter::apply_rendition(int code) {
  if (code == 7) {
    reverse_video();
  } else if (static_cast<unsigned>(code) < effects.size()) {
    const Effect e = effects[static_cast<unsigned>(code)];
    console_.set_attr(static_cast<console::Attribute>((console_.attr() & e.keep) | e.add));
  }
}

// Swaps the three-bit colours; intensity is lost, blink stays.
void Interpreter::reverse_video() {
  console_.low_video();
  const console::Attribute a = console_.attr();
  console_.set_attr(static_cast<console::Attribute>(((a & 0x07) << 4) | ((a & 0x70) >> 4) | (a & 0x80)));
}

}  // namespace glimvora::ansi
