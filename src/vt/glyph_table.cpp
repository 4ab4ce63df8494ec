/*
 * Spells the 256 screen bytes in UTF-8, taking each through its code page 437 character into a
 * fixed-size glyph.
 */
#include "vt/glyph_table.hpp"

#include <cstring>

#include "console/cp437.hpp"

namespace glimvora::vt {

using console::cp437_code_point;

Glyph glyph_of(const std::string& bytes) {
  Glyph g;
  // Nothing checks the size here, so the caller must keep to the limit; UTF-8 needs at most four
  // bytes.
  std::memcpy(g.bytes, bytes.data(), bytes.size());
  g.length = static_cast<std::uint8_t>(bytes.size());
  return g;
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+2588 takes this branch and becomes E2 96 88.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

GlyphTable utf8_glyphs() {
  GlyphTable table;
  // An int counter, as an 8-bit one would wrap before reaching 256.
  for (int b = 0; b < 256; ++b) {
    std::string s;
    append_utf8(s, cp437_code_point(static_cast<std::uint8_t>(b)));
    table[b] = glyph_of(s);
  }
  return table;
}

}  // namespace glimvora::vt
