// PSF1 and PSF2 fonts: glyphs found by their Unicode table, or in code page
// 437 order without one; files that are no font refused.
#include "render/psf_font.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "render/options.hpp"
#include "render/render_error.hpp"

namespace glimvora::render {
namespace {

using Bytes = std::vector<std::uint8_t>;

void le32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Glyph i of a font is filled with the byte i (its first row), so a lookup
// shows which glyph it found.
void glyphs(Bytes& b, int count, int glyph_size) {
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < glyph_size; ++k) b.push_back(k == 0 ? static_cast<std::uint8_t>(i) : 0);
}

int first_row(const PsfFont& f, int index) { return index < 0 ? -1 : f.glyph(index)[0]; }

TEST(PsfFont, Psf1WithAUnicodeTable) {
  Bytes b = {0x36, 0x04, 0x02, 8};  // 256 glyphs 8 rows tall, with a table
  glyphs(b, 256, 8);
  for (int i = 0; i < 256; ++i) {
    if (i == 3) {  // glyph 3: the heart, and after a sequence mark nothing counted
      b.insert(b.end(), {0x65, 0x26, 0xFE, 0xFF, 0x41, 0x00});
    } else if (i == 65) {
      b.insert(b.end(), {0x41, 0x00});  // 'A'
    } else if (i == 0xB0) {
      b.insert(b.end(), {0x91, 0x25});  // light shade
    }
    b.insert(b.end(), {0xFF, 0xFF});
  }
  const PsfFont f = PsfFont::parse(b, "test");
  EXPECT_EQ(f.width(), 8);
  EXPECT_EQ(f.height(), 8);
  EXPECT_TRUE(f.has_unicode_table());
  EXPECT_EQ(first_row(f, f.glyph_for_cp437(3)), 3);
  EXPECT_EQ(first_row(f, f.glyph_for_cp437('A')), 65);  // not the 'A' of the sequence
  EXPECT_EQ(first_row(f, f.glyph_for_cp437(0xB0)), 0xB0);
  // A character the table lacks, with no replacement, "?" or blank in it.
  EXPECT_EQ(f.glyph_for_cp437('Z'), -1);
}

TEST(PsfFont, Psf2WithUtf8TableAndWideGlyphs) {
  Bytes b;
  le32(b, 0x864AB572u);
  le32(b, 0);
  le32(b, 32);  // header size
  le32(b, 1);   // a Unicode table
  le32(b, 4);   // glyphs
  le32(b, 2 * 10);
  le32(b, 10);  // height
  le32(b, 12);  // width: two bytes a row
  glyphs(b, 4, 20);
  const Bytes table[4] = {{' ', 0xFF}, {0xE2, 0x96, 0x88, 0xFF}, {'?', 0xFF}, {0xEF, 0xBF, 0xBD, 0xFF}};
  for (const Bytes& t : table) b.insert(b.end(), t.begin(), t.end());
  const PsfFont f = PsfFont::parse(b, "test");
  EXPECT_EQ(f.width(), 12);
  EXPECT_EQ(f.bytes_per_row(), 2);
  EXPECT_EQ(f.height(), 10);
  EXPECT_EQ(first_row(f, f.glyph_for_cp437(0xDB)), 1);  // full block U+2588
  EXPECT_EQ(first_row(f, f.glyph_for_cp437(0)), 0);     // a blank
  EXPECT_EQ(first_row(f, f.glyph_for_cp437('A')), 3);   // missing: the replacement character
}

TEST(PsfFont, WithoutATableGlyphsAreInCodePage437Order) {
  Bytes b = {0x36, 0x04, 0x00, 16};
  glyphs(b, 256, 16);
  const PsfFont f = PsfFont::parse(b, "test");
  EXPECT_FALSE(f.has_unicode_table());
  EXPECT_EQ(first_row(f, f.glyph_for_cp437(0xC4)), 0xC4);
  EXPECT_EQ(f.glyph_index(U'\u2500'), 0xC4);
}

TEST(PsfFont, FilesThatAreNoFontAreRefused) {
  Bytes psf2;
  le32(psf2, 0x864AB572u);
  le32(psf2, 0);
  le32(psf2, 32);
  le32(psf2, 0);
  le32(psf2, 256);
  le32(psf2, 16);
  le32(psf2, 16);
  le32(psf2, 9);  // 9 wide needs 2 bytes a row, not 1
  struct Case {
    const char* what;
    Bytes bytes;
    std::string error;
  } cases[] = {
      {"text", {'h', 'e', 'l', 'l', 'o'}, "f: not a PSF font"},
      {"empty", {}, "f: not a PSF font"},
      {"a PSF1 header and half its glyphs",
       [] {
         Bytes b = {0x36, 0x04, 0, 16};
         b.resize(4 + 128 * 16);
         return b;
       }(),
       "f: the PSF font is cut short"},
      {"glyphs 0 rows tall", {0x36, 0x04, 0, 0}, "f: not a PSF font (glyphs 0 rows tall)"},
      {"a PSF2 glyph size that does not fit", psf2,
       "f: not a PSF font (a PSF2 header with impossible sizes)"},
  };
  for (const auto& c : cases) {
    try {
      PsfFont::parse(c.bytes, "f");
      ADD_FAILURE() << c.what << " was taken";
    } catch (const RenderError& e) {
      EXPECT_EQ(e.what(), c.error) << c.what;
    }
  }
  try {
    PsfFont::load("/nonexistent/font.psf", "/nonexistent/font.psf");
    ADD_FAILURE() << "a missing font was taken";
  } catch (const RenderError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read font /nonexistent/font.psf: No such file or directory");
  }
}

TEST(PsfFont, TheDefaultFontHoldsEveryCodePage437Glyph) {
  if (!std::filesystem::exists(default_font))
    GTEST_SKIP() << default_font << " is missing (Debian package console-data)";
  const PsfFont f = PsfFont::load(default_font, default_font);
  EXPECT_EQ(f.width(), 8);
  EXPECT_EQ(f.height(), 16);
  ASSERT_TRUE(f.has_unicode_table());
  for (int b = 1; b < 255; ++b) {
    if (b == ' ') continue;
    const int index = f.glyph_for_cp437(static_cast<std::uint8_t>(b));
    EXPECT_EQ(index, b) << "byte " << b;  // the VGA font is in code page 437 order
  }
  // The full block is all ink.
  for (std::uint8_t row : f.glyph(f.glyph_for_cp437(0xDB))) EXPECT_EQ(row, 0xFF);
}

}  // namespace
}  // namespace glimvora::render
