/*
 * Chooses how colours are sent to a terminal and prepares the SGR parameters for the 16 PC
 * colours. sgr_table_for() formats each palette colour for the chosen mode; in the 256-colour mode
 * it first searches for the nearest entry of the cube and grey ramp.
 */
#include "vt/colour_table.hpp"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace glimvora::vt {

namespace {

// PC colour number (low three bits) to the ANSI colour index of SGR 30-37.
constexpr int ansi_index_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The longest result, such as "48;2;255;255;255", has 16 characters and fits the array. Formats
// with fewer placeholders ignore the extra arguments.
SgrPiece piece(const char* format, int a, int b = 0, int c = 0) {
  SgrPiece p;
  const int n = std::snprintf(p.text, sizeof p.text, format, a, b, c);
  p.length = static_cast<std::uint8_t>(n);
  return p;
}

// The squared distance orders colours just as the true one would, so no root is taken.
int distance(Rgb x, Rgb y) {
  const int dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b;
  return dr * dr + dg * dg + db * db;
}

}  // namespace

// COLORTERM must match exactly, while TERM may contain the text anywhere, as "xterm-256color"
// does.
ColourMode colour_mode_for(const char* colorterm, const char* term) {
  if (colorterm) {
    const std::string_view ct = colorterm;
    if (ct == "truecolor" || ct == "24bit") return ColourMode::TrueColour;
  }
  if (term && std::string_view(term).find("256color") != std::string_view::npos) return ColourMode::Xterm256;
  return ColourMode::Sixteen;
}

Rgb xterm256_colour(int index) {
  if (index >= 232) {
    const auto level = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {level, level, level};
  }
  static constexpr std::uint8_t levels[6] = {0, 95, 135, 175, 215, 255};
  // The offset is a three-digit number in base 6. Index 208 gives 192, digits 5, 2, 0, so the
  // colour is 255, 135, 0. An index below 16 would read outside the levels.
  const int i = index - 16;
  return {levels[i / 36], levels[(i / 6) % 6], levels[i % 6]};
}

int nearest_xterm256(Rgb colour) {
  int best = 16;
  int best_distance = distance(colour, xterm256_colour(16));
  for (int i = 17; i < 256; ++i) {
    const int d = distance(colour, xterm256_colour(i));
    // Strictly less, so the lowest index wins a tie.
    if (d < best_distance) best = i, best_distance = d;
  }
  return best;
}

SgrTable sgr_table_for(ColourMode mode) {
  SgrTable t;
  for (int colour = 0; colour < 16; ++colour) {
    const Rgb rgb = vga_palette[colour];
    switch (mode) {
      case ColourMode::Sixteen:
        // Intensity as the bright colours, never as bold.
        t.foreground[colour] = piece("%d", (colour < 8 ? 30 : 90) + ansi_index_of_pc[colour & 7]);
        // Colour 12 has low bits 4, which map to ANSI index 1: foreground 91, background 101.
        t.background[colour] = piece("%d", (colour < 8 ? 40 : 100) + ansi_index_of_pc[colour & 7]);
        break;
      case ColourMode::Xterm256:
        t.foreground[colour] = piece("38;5;%d", nearest_xterm256(rgb));
        t.background[colour] = piece("48;5;%d", nearest_xterm256(rgb));
        break;
      case ColourMode::TrueColour:
        t.foreground[colour] = piece("38;2;%d;%d;%d", rgb.r, rgb.g, rgb.b);
        t.background[colour] = piece("48;2;%d;%d;%d", rgb.r, rgb.g, rgb.b);
        break;
    }
  }
  return t;
}

}  // namespace glimvora::vt
