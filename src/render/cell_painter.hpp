#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "console/console.hpp"
#include "console/shown_colours.hpp"
#include "render/psf_font.hpp"

namespace glimvora::render {

// Paints canvas rows as pixels of palette indexes (the colour numbers 0-15)
// in a font's glyphs: cells of the font's width, or one column more with
// nine_pixel (the ninth repeats the eighth for the line-drawing bytes
// C0h-DFh and is blank for all others, as the VGA drew it), every pixel
// `scale` wide.
class CellPainter {
 public:
  CellPainter(const PsfFont& font, bool nine_pixel, int scale, console::BitSeven bit_seven);

  int cell_width() const { return cell_width_; }  // in pixels, scale included
  int glyph_rows() const { return glyph_rows_; }  // pixel rows of a cell, before scaling

  // Glyph row y of each cell, side by side: cells.size() * cell_width() pixels.
  // Blinking cells are drawn in their "on" phase.
  void paint(std::span<const console::Cell> cells, int y, std::uint8_t* pixels) const;

 private:
  int cell_width_;
  int glyph_rows_;
  // Per byte, per glyph row, cell_width_ bytes: 0xFF where the glyph has ink.
  std::vector<std::uint8_t> ink_;
  std::array<console::ShownColours, 256> colours_;
};

}  // namespace glimvora::render
