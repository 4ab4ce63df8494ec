#include "windows/cell_glyphs.hpp"

#include "console/cp437.hpp"

namespace glimvora::windows {

namespace {
bool is_control(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
}  // namespace

CellGlyphs cell_glyphs(const CodePageCharacters& code_page) {
  CellGlyphs glyphs{};
  for (int b = 0; b < 256; ++b) {
    const char16_t shown = code_page.of_byte[b];
    const bool usable = (code_page.single_byte || b < 0x80) && shown != 0 && !is_control(shown);
    // Every code page 437 character lies in the Basic Multilingual Plane.
    glyphs[b] =
        usable ? shown : static_cast<char16_t>(console::cp437_code_point(static_cast<std::uint8_t>(b)));
  }
  return glyphs;
}

}  // namespace glimvora::windows
