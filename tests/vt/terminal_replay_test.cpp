// The replay terminal is what every display test stands on: it must refuse
// what the display never sends, or those tests would prove nothing.
#include "support/terminal_replay.hpp"

#include <gtest/gtest.h>

#include <string>

namespace glimvora::testing {
namespace {

// Each byte string goes whole to the static check, so no terminal or earlier input plays a part.
// It is judged as complete output and not as a prefix: "\x1b[12;" could still become a cursor
// move, yet it is refused, as is a character cut after two of its three bytes.
TEST(TerminalReplay, AcceptsTheDisplaysVocabularyOnly) {
  struct {
    const char* name;
    // Some literals in the table are split because a hex escape takes every hex digit after it:
    // "\x9b6n" would read as \x9b6, not as the byte 9B followed by "6n".
    std::string bytes;
    bool ok;
  } cases[] = {
      {"text", "plain text", true},
      {"UTF-8 glyphs", "░▒▓█☺⌂", true},
      {"cursor position", "\x1b[12;5H\x1b[3H\x1b[H", true},
      {"colours of all modes", "\x1b[0;37;40m\x1b[97;44;5m\x1b[25m\x1b[38;5;130;48;5;16m\x1b[38;2;170;85;0m",
       true},
      {"erase to the end of the line", "\x1b[K", true},
      {"erase of the screen below", "\x1b[J", false},
      {"erase of the whole screen", "\x1b[2J", false},
      {"cursor visibility and query", "\x1b[?25l\x1b[?25h\x1b[6n", true},
      {"CR LF BEL", "\r\n\a", true},
      {"window title (OSC 0)", "\x1b]0;owned\a", false},
      {"clipboard (OSC 52)", "\x1b]52;c;ZWNobyBvd25lZA==\a", false},
      {"hyperlink (OSC 8)", "\x1b]8;;http://x/\x1b\\link\x1b]8;;\x1b\\", false},
      {"DCS", "\x1bPq#0;2;0;0;0\x1b\\", false},
      {"DECRQSS", "\x1bP$qm\x1b\\", false},
      {"APC", "\x1b_payload\x1b\\", false},
      {"PM", "\x1b^payload\x1b\\", false},
      {"SOS", "\x1bXpayload\x1b\\", false},
      {"reset (RIS)",
       "\x1b"
       "c",
       false},
      {"font query", "\x1b]50;?\a", false},
      {"colour query", "\x1b]4;1;?\a", false},
      {"title report", "\x1b[21t", false},
      {"device attributes", "\x1b[>c", false},
      {"alternate screen", "\x1b[?1049h", false},
      {"bold", "\x1b[1m", false},
      {"scroll region", "\x1b[1;10r", false},
      {"C1 CSI as a byte",
       "\x9b"
       "6n",
       false},
      {"C1 CSI in UTF-8",
       "\xc2\x9b"
       "6n",
       false},
      {"C1 OSC in UTF-8",
       "\xc2\x9d"
       "0;x\a",
       false},
      {"stray ESC", "\x1b", false},
      {"ESC ESC", "\x1b\x1b[m", false},
      {"other control byte",
       "a\x08"
       "b",
       false},
      {"DEL", "\x7f", false},
      {"overlong UTF-8", "\xc0\xaf", false},
      {"overlong 3-byte UTF-8", "\xe0\x80\xaf", false},
      {"surrogate", "\xed\xa0\x80", false},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
      {"lone continuation", "\x80", false},
      {"cut character", "\xe2\x96", false},
      {"cut sequence", "\x1b[12;", false},
  };
  for (const auto& c : cases) {
    std::string why;
    // The reason is streamed only after the comparison has run, so a failed case prints what the
    // call left in it.
    EXPECT_EQ(TerminalReplay::well_formed(c.bytes, &why), c.ok) << c.name << ": " << why;
  }
}

TEST(TerminalReplay, RebuildsCellsScrollsAndRefusesAutowrapAndOffScreenMoves) {
  TerminalReplay t(4, 2);
  // Moves count from 1 and give the row first, while cell() counts from 0 and takes the column
  // first. So "2;3H" puts the c at cell(2, 1).
  ASSERT_TRUE(t.feed("\x1b[0;31;44mab\x1b[2;3Hc"));
  EXPECT_EQ(t.cell(0, 0).glyph, U'a');
  EXPECT_EQ(t.cell(0, 0).fg, (ReplayColour{ReplayColour::Kind::Ansi, 1}));
  EXPECT_EQ(t.cell(0, 0).bg, (ReplayColour{ReplayColour::Kind::Ansi, 4}));
  EXPECT_EQ(t.cell(2, 1).glyph, U'c');
  EXPECT_EQ(t.cell(3, 1).glyph, 0u);  // never written
  ASSERT_TRUE(t.feed("\r\n"));        // on the last row: the top row leaves
  // This must stop the test on failure, as the next line indexes the first saved row. Saved rows
  // are indexed by row, then column.
  ASSERT_EQ(t.scrollback().size(), 1u);
  EXPECT_EQ(t.scrollback()[0][1].glyph, U'b');
  EXPECT_EQ(t.cell(2, 0).glyph, U'c');
  EXPECT_TRUE(t.feed("\x1b[2;4Hd"));          // the last column is fine...
  // The copy takes the refused byte, so t itself stays as it was after the d.
  EXPECT_FALSE(TerminalReplay(t).feed("e"));  // ...what autowrap would place is not
  // A fresh 4 x 2 terminal for each move lets only that move cause the refusal: row 3 of 2 here,
  // column 5 of 4 below.
  EXPECT_FALSE(TerminalReplay(4, 2).feed("\x1b[3;1H"));
  EXPECT_FALSE(TerminalReplay(4, 2).feed("\x1b[1;5H"));
}

}  // namespace
}  // namespace glimvora::testing
