#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace glimvora::vt {

// How one byte of the screen is spelt on the terminal: at most 6 bytes of
// the terminal's character set, padded so a copy of all 8 is always safe.
struct Glyph {
  char bytes[7] = {};
  std::uint8_t length = 0;
};
using GlyphTable = std::array<Glyph, 256>;

// The glyph spelt by these bytes (at most 6).
Glyph glyph_of(const std::string& bytes);

// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t code_point);

// Every byte as its character in UTF-8.
GlyphTable utf8_glyphs();

}  // namespace glimvora::vt
