/*
 * Checks how terminal colours are picked: the mode from two environment strings, the xterm entry
 * nearest to each PC colour, and the SGR parameters a mode's table holds for a colour as
 * foreground or background. Each test walks its own cases and shares no state with the others.
 */
#include "vt/colour_table.hpp"

#include <gtest/gtest.h>

#include <string>

namespace glimvora::vt {
using namespace console;
namespace {

// A COLORTERM value other than the exact lower-case words leaves the choice to TERM: "yes" with
// screen-256color gives Xterm256. Null means unset and must be accepted for both.
TEST(ColourMode, ChosenFromColortermThenTerm) {
  struct {
    const char* colorterm;
    const char* term;
    ColourMode expected;
  } cases[] = {
      {"truecolor", "xterm", ColourMode::TrueColour},
      {"24bit", nullptr, ColourMode::TrueColour},
      {"truecolor", "xterm-256color", ColourMode::TrueColour},
      {nullptr, "xterm-256color", ColourMode::Xterm256},
      {"", "tmux-256color", ColourMode::Xterm256},
      {"yes", "screen-256color", ColourMode::Xterm256},
      {"TRUECOLOR", "xterm", ColourMode::Sixteen},
      {nullptr, "xterm", ColourMode::Sixteen},
      {nullptr, "linux", ColourMode::Sixteen},
      {nullptr, nullptr, ColourMode::Sixteen},
  };
  for (const auto& c : cases)
    EXPECT_EQ(colour_mode_for(c.colorterm, c.term), c.expected)
        << (c.colorterm ? c.colorterm : "(unset)") << " / " << (c.term ? c.term : "(unset)");
}

TEST(ColourTable, NearestXterm256EntriesOfThePalette) {
  // Worked out by hand from the cube levels 0,95,135,175,215,255 and the
  // greys 8+10i: AA is nearest 175, 55 nearest 95; the two greys fall on
  // the grey ramp.
  const int expected[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  // Brown, AA5500, has cube level indices 3, 1 and 0: entry 16 + 3*36 + 1*6 + 0 = 130. Grey 555555
  // is 85, nearest the ramp's 88: entry 232 + 8 = 240.
  for (int c = 0; c < 16; ++c) EXPECT_EQ(nearest_xterm256(vga_palette[c]), expected[c]) << "colour " << c;
}

// The pieces are bare parameters, without ESC [ or m. PC colours keep blue in bit 0 and red in bit
// 2, ANSI the reverse, so bright red 12 as a background is 100 + 1 = 101.
TEST(ColourTable, PiecesPerMode) {
  auto text = [](const SgrPiece& p) { return std::string(p.text, p.length); };
  struct {
    ColourMode mode;
    int colour;
    bool background;
    std::string expected;
  } cases[] = {
      {ColourMode::Sixteen, 1, false, "34"},   // blue
      {ColourMode::Sixteen, 6, false, "33"},   // brown
      {ColourMode::Sixteen, 14, false, "93"},  // yellow: bright, never bold
      {ColourMode::Sixteen, 8, false, "90"},
      {ColourMode::Sixteen, 4, true, "41"},
      {ColourMode::Xterm256, 6, false, "38;5;130"},
      {ColourMode::Xterm256, 7, true, "48;5;248"},
      {ColourMode::TrueColour, 6, false, "38;2;170;85;0"},
      {ColourMode::TrueColour, 9, false, "38;2;85;85;255"},
      {ColourMode::TrueColour, 3, true, "48;2;0;170;170"},
      {ColourMode::Sixteen, 12, true, "101"},  // bright backgrounds, where bit 7 means that
      {ColourMode::Xterm256, 9, true, "48;5;63"},
      {ColourMode::TrueColour, 14, true, "48;2;255;255;85"},
  };
  for (const auto& c : cases) {
    const SgrTable t = sgr_table_for(c.mode);
    EXPECT_EQ(text(c.background ? t.background[c.colour] : t.foreground[c.colour]), c.expected)
        << "mode " << int(c.mode) << " colour " << c.colour;
  }
}

}  // namespace
}  // namespace glimvora::vt
