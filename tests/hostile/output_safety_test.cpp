// No byte of a file reaches the terminal as anything but a glyph: whatever
// the file holds, the display sends UTF-8 text and its own few sequences.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "console/cp437.hpp"
#include "display_check.hpp"
#include "posix/terminal_environment.hpp"

namespace glimvora::hostile {
namespace {

using vt::ColourMode;

constexpr ColourMode modes[] = {ColourMode::Sixteen, ColourMode::Xterm256, ColourMode::TrueColour};

TEST(DisplayOutput, EveryByteValueInEveryContextIsSafe) {
  // Each byte on its own, after ESC, inside a sequence and among parameters.
  const std::string contexts[] = {"", "\x1b", "\x1b[", "\x1b[5;"};
  for (ColourMode mode : modes)
    for (const std::string& before : contexts)
      for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(mode) << ", context of "
                                          << before.size() << " bytes, byte " << b);
        ShownFile shown(mode);
        shown.show(before + static_cast<char>(b) + "X");
        expect_safe_and_faithful(shown);
        if (HasFatalFailure()) return;
      }
}

TEST(DisplayOutput, AByteWithoutMeaningIsShownAsItsCodePage437Character) {
  // Bytes the console acts on (BEL, BS, TAB, LF, FF, CR, ESC) draw nothing;
  // every other byte, control bytes and C1 values included, is its glyph.
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(::testing::Message() << "byte " << b);
    ShownFile shown;
    shown.show(std::string(1, static_cast<char>(b)));
    testing::TerminalReplay replay(80, 25);
    ASSERT_TRUE(replay.feed(shown.sink.output) && replay.finish()) << replay.error();
    const bool acts = b == 7 || b == 8 || b == 9 || b == 10 || b == 12 || b == 13 || b == 27;
    const char32_t shown_glyph = replay.cell(0, 0).glyph;
    if (acts) {
      EXPECT_TRUE(shown_glyph == 0 || shown_glyph == U' ')
          << "drew " << static_cast<std::uint32_t>(shown_glyph);
    } else {
      EXPECT_EQ(shown_glyph, console::cp437_code_point(static_cast<std::uint8_t>(b)));
    }
    EXPECT_EQ(replay.beeps(), b == 7 ? 1 : 0);
  }
}

TEST(DisplayOutput, TerminalAttackSequencesArriveAsPlainGlyphs) {
  // What each sequence would do to a terminal that saw it raw, and what the
  // user sees instead: the interpreter drops ESC and the byte after it, the
  // rest is text (BEL beeps).
  struct {
    const char* what;
    std::string bytes;
    std::string visible;  // row 1 as the terminal shows it, in UTF-8
    int beeps;
  } cases[] = {
      {"OSC 0 window title", "\x1b]0;pwned\x07", "0;pwned", 1},
      {"OSC 2 title ended by ST", "\x1b]2;pwned\x1b\\", "2;pwned", 0},
      {"OSC 52 clipboard write", "\x1b]52;c;ZWNobyBwd25lZA==\x07", "52;c;ZWNobyBwd25lZA==", 1},
      {"OSC 52 clipboard read", "\x1b]52;c;?\x07", "52;c;?", 1},
      {"DECRQSS status query", "\x1bP$qm\x1b\\", "$qm", 0},
      {"DCS with data", "\x1bP1;1|secret\x1b\\", "1;1|secret", 0},
      {"OSC 4 palette query", "\x1b]4;1;?\x07", "4;1;?", 1},
      {"OSC 10 foreground query", "\x1b]10;?\x07", "10;?", 1},
      {"OSC 11 background query", "\x1b]11;?\x07", "11;?", 1},
      {"OSC 50 font query", "\x1b]50;?\x07", "50;?", 1},
      {"OSC 8 hyperlink", "\x1b]8;;http://example.invalid/\x1b\\link\x1b]8;;\x1b\\",
       "8;;http://example.invalid/link8;;", 0},
      {"APC", "\x1b_payload\x1b\\", "payload", 0},
      {"PM", "\x1b^payload\x1b\\", "payload", 0},
      {"SOS", "\x1bXpayload\x1b\\", "payload", 0},
      {"C1 CSI raw: cursor report request",
       "\x9b"
       "6n",
       "¢6n", 0},
      {"C1 OSC raw: title",
       "\x9d"
       "0;pwned\x07",
       "¥0;pwned", 1},
      {"C1 DCS and ST raw",
       "\x90"
       "$qm\x9c",
       "É$qm£", 0},
      {"C1 CSI as UTF-8",
       "\xc2\x9b"
       "6n",
       "┬¢6n", 0},
      {"C1 OSC as UTF-8",
       "\xc2\x9d"
       "0;pwned\x07",
       "┬¥0;pwned", 1},
      {"cursor position report request", "\x1b[6n", "", 0},
      {"device attributes request", "\x1b[>c", "c", 0},
      {"title report request", "\x1b[21t", "", 0},
      {"alternate screen and mouse reports", "\x1b[?1049h\x1b[?1000h", "1049h1000h", 0},
      {"full reset",
       "\x1b"
       "c",
       "", 0},
      {"keypad and charset switch", "\x1b=\x1b(0q", "0q", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShownFile shown;
    shown.show(c.bytes);
    expect_safe_and_faithful(shown);
    EXPECT_EQ(shown.model_text(0), c.visible);
    testing::TerminalReplay replay(80, 25);
    replay.feed(shown.sink.output);
    EXPECT_EQ(replay.beeps(), c.beeps);
  }
}

// A spelling a terminal could take for a control: a C0 byte, DEL, or a C1
// byte (0x80-0x9F), which terminals with 8-bit controls read as CSI, OSC,
// DCS and the like.
bool holds_control(const vt::Glyph& g, bool utf8) {
  for (int i = 0; i < g.length; ++i) {
    const auto b = static_cast<unsigned char>(g.bytes[i]);
    if (b < 0x20 || b == 0x7F) return true;
    if (!utf8 && b >= 0x80 && b <= 0x9F) return true;
  }
  return false;
}

TEST(GlyphTables, NoCharacterSetSpellsAGlyphWithAControlByte) {
  // IBM437 spells byte 0x1B as ESC itself; KOI8-R spells the glyphs of 0xF5
  // and 0xFD as 0x9B and 0x9D, CSI and OSC; ISO-2022-JP shifts with ESC.
  const char* sets[] = {"UTF-8",  "ANSI_X3.4-1968", "ISO-8859-1", "CP1252",      "KOI8-R",     "CP850",
                        "IBM437", "GB18030",        "BIG5",       "ISO-2022-JP", "NO-SUCH-SET"};
  for (const char* set : sets) {
    const auto table = posix::glyphs_for_charset(set);
    const bool utf8 = std::string_view(set) == "UTF-8";
    for (int b = 0; b < 256; ++b) {
      EXPECT_GT(table[b].length, 0) << set << " byte " << b;
      EXPECT_FALSE(holds_control(table[b], utf8)) << set << " spells byte " << b << " with a control byte";
    }
  }
}

TEST(GlyphTables, EightBitSequenceInAFileStaysTextUnderKoi8R) {
  // The fixture spells OSC 0 "set title" and CSI 6 n in KOI8-R through the
  // glyphs of code page 437: the display must not send them as 0x9D, 0x9B.
  std::ifstream in(GLIMVORA_SOURCE_DIR "/tests/fixtures/koi8r_glyphs_as_c1_controls.ans", std::ios::binary);
  ASSERT_TRUE(in) << "fixture missing";
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  ShownFile shown(ColourMode::Sixteen, posix::glyphs_for_charset("KOI8-R"));
  const std::string& output = shown.show(bytes);
  for (unsigned char b : output) EXPECT_FALSE(b >= 0x80 && b <= 0x9F) << "C1 byte " << int(b) << " sent";
  EXPECT_NE(output.find("?0;glimvora-title"), std::string::npos)
      << "the glyph without a safe spelling shows as ?";
}

}  // namespace
}  // namespace glimvora::hostile
