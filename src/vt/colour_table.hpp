#pragma once
#include <array>
#include <cstdint>

#include "console/vga_palette.hpp"

namespace glimvora::vt {

using console::Rgb;
using console::vga_palette;

// How the terminal is told colours: what it says it supports.
enum class ColourMode : std::uint8_t { Sixteen, Xterm256, TrueColour };

// COLORTERM "truecolor" or "24bit" gives 24-bit colour; else a TERM naming
// 256 colours gives the xterm-256 palette; else the 16 SGR colours. Either
// may be null (unset).
ColourMode colour_mode_for(const char* colorterm, const char* term);

// The colour of an xterm-256 palette entry 16-255 (the cube and the greys).
Rgb xterm256_colour(int index);
// The entry of 16-255 nearest to a colour; 0-15 are left out, as terminals
// give those their own themes.
int nearest_xterm256(Rgb colour);

// One parameter group of an SGR sequence, such as "38;2;170;85;0".
struct SgrPiece {
  char text[23] = {};
  std::uint8_t length = 0;
};

// The SGR parameters for each foreground and background colour number
// (0-15) in one mode, composed once at start. Backgrounds 8-15 are shown
// where bit 7 means a bright background (in 16 colours as 100-107).
struct SgrTable {
  std::array<SgrPiece, 16> foreground;
  std::array<SgrPiece, 16> background;
};
SgrTable sgr_table_for(ColourMode mode);

}  // namespace glimvora::vt
