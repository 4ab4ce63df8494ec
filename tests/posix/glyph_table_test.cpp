/*
 * Checks the tables that give, for each of the 256 byte values, the bytes sent to a terminal to
 * draw it. utf8_glyphs() is held against literals and against the C library's own conversion
 * through iconv, then glyphs_for_charset() is asked for named character sets, where a glyph
 * without a usable spelling becomes a question mark. Both are also searched for control bytes. The
 * last test turns to locale_codeset(), whose answer follows the locale variables of the process,
 * so it saves them first and puts them back.
 */
#include "posix/terminal_environment.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdlib>
#include <string>

namespace glimvora::posix {
using namespace vt;
namespace {

// The length bounds the copy, so a NUL inside a spelling would be kept for the checks to find.
std::string spelling(const Glyph& g) { return std::string(g.bytes, g.length); }

// The byte's character as the C library's own CP437 conversion gives it.
std::string iconv_cp437(std::uint8_t byte) {
  iconv_t cd = iconv_open("UTF-8", "CP437");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  char in[1] = {static_cast<char>(byte)};
  char out[8];
  char* ip = in;
  char* op = out;
  std::size_t il = 1, ol = sizeof out;
  const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return {};
  // iconv moved op past what it wrote, so the distance from out is the length: 3 for 0xB0, which
  // is U+2591.
  return std::string(out, static_cast<std::size_t>(op - out));
}

TEST(GlyphTable, EveryByteIsItsCodePage437CharacterInUtf8) {
  const GlyphTable table = utf8_glyphs();
  // The pictures the PC shows for 0x01-0x1F, and the house for 0x7F.
  const std::string pictures[] = {"☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂",
                                  "♀", "♪", "♫", "☼", "►", "◄", "↕", "‼", "¶", "§", "▬",
                                  "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};
  // Literals serve here because iconv conversions commonly take these bytes for control
  // characters. Index b - 1 pairs 0x01 with the first picture and 0x1F with the 31st.
  for (int b = 1; b < 0x20; ++b) EXPECT_EQ(spelling(table[b]), pictures[b - 1]) << "byte " << b;
  EXPECT_EQ(spelling(table[0x7F]), "⌂");
  EXPECT_EQ(spelling(table[0x00]), " ");
  // Code page 437 has a no-break space here; the table gives a plain space, so the comparison with
  // iconv below stops at 0xFE.
  EXPECT_EQ(spelling(table[0xFF]), " ");
  for (int b = 0x20; b < 0x7F; ++b) EXPECT_EQ(spelling(table[b]), std::string(1, static_cast<char>(b)));
  const std::string probe = iconv_cp437(0xB0);
  if (probe.empty()) {
    GTEST_SKIP() << "the C library has no CP437 conversion to compare with";
  }
  for (int b = 0x80; b < 0xFF; ++b)
    EXPECT_EQ(spelling(table[b]), iconv_cp437(static_cast<std::uint8_t>(b))) << "byte " << b;
}

TEST(GlyphTable, NoByteReachesTheTerminalAsAControl) {
  const GlyphTable table = utf8_glyphs();
  for (int b = 0; b < 256; ++b) {
    const std::string s = spelling(table[b]);
    ASSERT_FALSE(s.empty()) << "byte " << b;
    for (unsigned char ch : s) EXPECT_TRUE(ch >= 0x20 && ch != 0x7F) << "byte " << b;
    // A byte of 0x80 and above never goes out as that single byte.
    if (b >= 0x80 && b != 0xFF) {
      // 0x9B, the cent sign, has to go out as C2 A2; alone it would be CSI to a terminal with
      // 8-bit controls.
      EXPECT_GE(s.size(), 2u) << "byte " << b;
    }
  }
}

TEST(GlyphTable, OtherCharsetsGetWhatTheyHaveAndQuestionMarksElsewhere) {
  struct {
    const char* codeset;
    std::uint8_t byte;
    std::string expected;
  } cases[] = {
      {"UTF-8", 0xDB, "█"},           {"utf8", 0x01, "☺"},
      {"ISO-8859-1", 0x82, "\xE9"},  // é
      {"ISO-8859-1", 0xC4, "?"},     // a box line: not in Latin-1
      {"ISO-8859-1", 0x01, "?"},      {"ISO-8859-1", 'A', "A"},
      {"ISO-8859-1", 0x00, " "},      {"ANSI_X3.4-1968", 0xB0, "?"},
      {"ANSI_X3.4-1968", 'z', "z"},   {"KOI8-R", 0xCD, "\xA0"},  // KOI8-R has the double box lines...
      {"KOI8-R", 0xC4, "?"},  // ...but spells the single ones as C1 controls
      {"NO-SUCH-CHARSET", 0x82, "?"}, {"NO-SUCH-CHARSET", 'q', "q"},
  };
  for (const auto& c : cases) {
    // KOI8-R has the double line at 0xA0, just past the C1 range, and the single one at 0x80,
    // inside it, so only the first keeps its spelling.
    const GlyphTable table = glyphs_for_charset(c.codeset);
    EXPECT_EQ(spelling(table[c.byte]), c.expected) << c.codeset << " byte " << int{c.byte};
  }
}

TEST(GlyphTable, StatefulCharsetsNeverBringEscapesAlong) {
  // ISO-2022-JP has the Greek letters, but only after ESC $ B.
  const GlyphTable table = glyphs_for_charset("ISO-2022-JP");
  for (int b = 0; b < 256; ++b)
    for (unsigned char ch : spelling(table[b])) EXPECT_TRUE(ch >= 0x20 && ch != 0x7F) << "byte " << b;
  EXPECT_EQ(spelling(table[0xE0]), "?");
}

TEST(LocaleCodeset, AUtf8LocaleThatIsNotInstalledStillGivesUtf8) {
  // xx_XX is installed nowhere: setlocale fails for each of these names.
  struct {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    bool utf8;
  } cases[] = {
      {nullptr, nullptr, "xx_XX.UTF-8", true},
      {nullptr, "xx_XX.utf8", "C", true},
      {"xx_XX.UTF-8@euro", nullptr, nullptr, true},
      {"", "", "xx_XX.utf-8", true},                        // empty is unset
      {"xx_XX.ISO-8859-1", nullptr, "xx_XX.UTF-8", false},  // LC_ALL decides
      {nullptr, nullptr, "xx_XX", false},                   // no character set named
      {nullptr, nullptr, "xx_UTF-8", false},
      {nullptr, nullptr, "xx_XX.UTF-16", false},
  };
  const char* const variables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* value = std::getenv(variables[i]);
    had[i] = value != nullptr;
    // A copy is needed, as the setenv calls below may invalidate the pointer from getenv.
    if (value) saved[i] = value;
  }
  for (const auto& c : cases) {
    const char* values[] = {c.lc_all, c.lc_ctype, c.lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i]) {
        setenv(variables[i], values[i], 1);
      } else {
        unsetenv(variables[i]);
      }
    }
    // Only a character set named after the dot counts: xx_UTF-8 has no dot and so names none,
    // while the @euro modifier does not hide the UTF-8 before it.
    const std::string codeset = locale_codeset();
    EXPECT_EQ(codeset == "UTF-8", c.utf8)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " "
        << (c.lang ? c.lang : "-") << ": " << codeset;
  }
  for (int i = 0; i < 3; ++i) {
    if (had[i]) {
      setenv(variables[i], saved[i].c_str(), 1);
    } else {
      unsetenv(variables[i]);
    }
  }
}

}  // namespace
}  // namespace glimvora::posix
