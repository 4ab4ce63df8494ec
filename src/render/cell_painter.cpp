/*
 * Expands a font once into a mask of whole bytes, so that painting needs no bit tests or font
 * lookups. The constructor fills the mask for the 256 byte values and the colours for the 256
 * attributes; paint combines the two for one glyph row. Only the width is scaled here: a caller
 * that wants taller pixels has to repeat the row.
 */
#include "render/cell_painter.hpp"

#include <algorithm>

namespace glimvora::render {

CellPainter::CellPainter(const PsfFont& font, bool nine_pixel, int scale, console::BitSeven bit_seven)
    : cell_width_((font.width() + (nine_pixel ? 1 : 0)) * scale), glyph_rows_(font.height()) {
  const int columns = font.width() + (nine_pixel ? 1 : 0);
  ink_.assign(static_cast<std::size_t>(256) * glyph_rows_ * cell_width_, 0);
  for (int b = 0; b < 256; ++b) {
    const int index = font.glyph_for_cp437(static_cast<std::uint8_t>(b));
    if (index < 0) continue;  // no glyph: a blank
    const auto bitmap = font.glyph(index);
    const bool line_drawing = b >= 0xC0 && b <= 0xDF;
    for (int y = 0; y < glyph_rows_; ++y) {
      const std::uint8_t* bits = bitmap.data() + static_cast<std::size_t>(y) * font.bytes_per_row();
      // The leftmost pixel is the top bit of its byte: x = 9 reads byte 1, shifted right by 6.
      auto ink_at = [&](int x) { return (bits[x / 8] >> (7 - x % 8)) & 1; };
      std::uint8_t* out = &ink_[(static_cast<std::size_t>(b) * glyph_rows_ + y) * cell_width_];
      for (int x = 0; x < columns; ++x) {
        const bool ink = x < font.width() ? ink_at(x) : line_drawing && ink_at(font.width() - 1);
        if (ink) std::fill_n(out + static_cast<std::ptrdiff_t>(x) * scale, scale, 0xFF);
      }
    }
  }
  for (int a = 0; a < 256; ++a)
    colours_[a] = console::shown_colours(static_cast<console::Attribute>(a), bit_seven);
}

void CellPainter::paint(std::span<const console::Cell> cells, int y, std::uint8_t* pixels) const {
  const std::size_t width = static_cast<std::size_t>(cell_width_);
  for (const console::Cell cell : cells) {
    const console::ShownColours c = colours_[cell.attr];
    const std::uint8_t* ink = &ink_[(static_cast<std::size_t>(cell.glyph) * glyph_rows_ + y) * width];
    const auto paper = c.background;
    // XOR picks the colour without a branch: foreground 7 on background 1 gives flip 6, so ink
    // 0xFF yields 1 ^ 6 = 7 and ink 0 leaves 1.
    const auto flip = static_cast<std::uint8_t>(c.foreground ^ c.background);
    for (std::size_t x = 0; x < width; ++x) pixels[x] = static_cast<std::uint8_t>(paper ^ (ink[x] & flip));
    pixels += width;
  }
}

}  // namespace glimvora::render
