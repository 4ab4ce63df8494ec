#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace glimvora::console::posix {

// How one byte of the screen is spelt on the terminal: at most 6 bytes of
// the terminal's character set, padded so a copy of all 8 is always safe.
struct Glyph {
  char bytes[7] = {};
  std::uint8_t length = 0;
};
using GlyphTable = std::array<Glyph, 256>;

// The code page 437 character of each byte as a Unicode code point: the
// pictures for 0x01-0x1F, the house for 0x7F, a blank for 0x00 and 0xFF.
char32_t cp437_code_point(std::uint8_t byte);

// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t code_point);

// Every byte as its character in UTF-8.
GlyphTable utf8_glyphs();

// Every byte in the named character set (as iconv knows it), "?" where the
// set has no such character or would need control bytes to spell it. Names
// of UTF-8 give utf8_glyphs(); a set iconv does not know gives "?" beyond
// printable ASCII.
GlyphTable glyphs_for_charset(const std::string& codeset);

// The character set of the user's locale (LC_CTYPE from the environment).
std::string locale_codeset();

}  // namespace glimvora::console::posix
