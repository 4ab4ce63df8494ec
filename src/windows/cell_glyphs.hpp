#pragma once
#include <array>
#include <cstdint>

namespace glimvora::windows {

// The character each byte of the screen is written with into a console cell.
using CellGlyphs = std::array<char16_t, 256>;

// What the console's output code page makes of each byte on its own: the
// character, or 0 where the code page has none for it. `single_byte` is
// false for UTF-8 (65001) and the double-byte code pages, where a byte above
// 0x7F alone is no character.
struct CodePageCharacters {
  bool single_byte = true;
  std::array<char16_t, 256> of_byte{};
};

// A cell shows the byte as the console's code page shows it, as if the byte
// were handed to the console unchanged. Where that gives no character (a
// byte above 0x7F in UTF-8, the lead byte of a double-byte code page) or a
// control character (0x00-0x1F, 0x7F, 0x80-0x9F), the cell takes the byte's
// code page 437 character instead: a console behind a terminal (as Wine's
// is) would otherwise pass the control on to that terminal, and the PC
// screen showed these bytes as pictures too.
CellGlyphs cell_glyphs(const CodePageCharacters& code_page);

}  // namespace glimvora::windows
