// What each byte is written as into a console cell, for the code pages a
// console may have.
#include <gtest/gtest.h>

#include "console/cp437.hpp"
#include "windows/cell_glyphs.hpp"

namespace glimvora::windows {
namespace {

// What a single-byte code page gives: ASCII with its controls, as the
// system's conversion has it, and the high half from `high`.
CodePageCharacters single_byte(char16_t (*high)(int byte)) {
  CodePageCharacters cp;
  for (int b = 0; b < 0x80; ++b) cp.of_byte[b] = static_cast<char16_t>(b);
  for (int b = 0x80; b < 0x100; ++b) cp.of_byte[b] = high(b);
  return cp;
}

TEST(CellGlyphs, TheCodePageShowsTheByteExceptWhereItGivesNoCharacterOrAControl) {
  // Code page 437: the system's conversion gives controls for 0x00-0x1F
  // and 0x7F, and the line-drawing characters above.
  const CellGlyphs cp437 = cell_glyphs(single_byte(
      [](int b) { return static_cast<char16_t>(console::cp437_code_point(static_cast<std::uint8_t>(b))); }));
  // Code page 1252: 0x80 is the euro sign, 0x81 has no character, and 0x8D
  // gives the C1 control U+008D.
  const CellGlyphs cp1252 = cell_glyphs(single_byte([](int b) -> char16_t {
    if (b == 0x80) return 0x20AC;
    if (b == 0x81) return 0;
    return static_cast<char16_t>(b);  // the C1 controls, then Latin-1
  }));
  // UTF-8: a byte above 0x7F alone is no character.
  CodePageCharacters utf8;
  utf8.single_byte = false;
  for (int b = 0; b < 0x80; ++b) utf8.of_byte[b] = static_cast<char16_t>(b);
  for (int b = 0x80; b < 0x100; ++b) utf8.of_byte[b] = 0xFFFD;
  const CellGlyphs utf8_cells = cell_glyphs(utf8);

  const struct {
    const char* what;
    const CellGlyphs& glyphs;
    int byte;
    char16_t shown;
  } cases[] = {
      {"437: a letter", cp437, 'A', u'A'},
      {"437: a block", cp437, 0xB0, u'\u2591'},
      {"437: 0x01 is its picture, not a control", cp437, 0x01, u'\u263A'},
      {"437: ESC is its picture", cp437, 0x1B, u'\u2190'},
      {"437: NUL is a blank", cp437, 0x00, u' '},
      {"437: DEL is the house", cp437, 0x7F, u'\u2302'},
      {"437: 0xFF as the code page has it", cp437, 0xFF, u' '},
      {"1252: the euro sign", cp1252, 0x80, u'\u20AC'},
      {"1252: a letter of its own", cp1252, 0xC4, u'\u00C4'},
      {"1252: no character gives the 437 one", cp1252, 0x81, u'\u00FC'},
      {"1252: a C1 control gives the 437 one", cp1252, 0x8D, u'\u00EC'},
      {"1252: ESC is its 437 picture", cp1252, 0x1B, u'\u2190'},
      {"65001: ASCII stays", utf8_cells, 'z', u'z'},
      {"65001: a block from 437", utf8_cells, 0xDB, u'\u2588'},
      {"65001: a box corner from 437", utf8_cells, 0xC9, u'\u2554'},
      {"65001: a control's picture", utf8_cells, 0x03, u'\u2665'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.glyphs[c.byte]), static_cast<int>(c.shown)) << c.what;
  }
  // No byte ever becomes a control character in a cell.
  for (const CellGlyphs* glyphs : {&cp437, &cp1252, &utf8_cells}) {
    for (int b = 0; b < 256; ++b) {
      const char16_t c = (*glyphs)[b];
      EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c <= 0x9F)) << "byte " << b;
    }
  }
}

}  // namespace
}  // namespace glimvora::windows
