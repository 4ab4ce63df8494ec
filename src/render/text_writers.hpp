#pragma once
#include <array>
#include <string>

#include "render/canvas.hpp"
#include "render/output.hpp"
#include "vt/colour_table.hpp"
#include "vt/glyph_table.hpp"

namespace glimvora::render {

// The glyphs only, in UTF-8: one line a row, trailing blanks left off.
class TextWriter final : public CanvasWriter {
 public:
  explicit TextWriter(Output& output) : output_(output), glyphs_(vt::utf8_glyphs()) {}
  void write_row(std::span<const console::Cell> cells) override;
  void finish() override {}

 private:
  Output& output_;
  vt::GlyphTable glyphs_;
  std::string line_;
};

// UTF-8 text with SGR colours in the exact palette (24-bit), for any modern
// terminal: one line a row, all 80 cells, no cursor movement, each line
// ending with its colours reset, so the file can be shown with cat or cut
// into lines. Only SGR, UTF-8 text and line feeds: no byte of the art
// reaches the terminal as itself. Blink is SGR 5; where bit 7 means a
// bright background, the backgrounds 8-15.
class AnsiWriter final : public CanvasWriter {
 public:
  AnsiWriter(Output& output, console::BitSeven bit_seven);
  void write_row(std::span<const console::Cell> cells) override;
  void finish() override {}

 private:
  void add(const vt::SgrPiece& piece);

  Output& output_;
  console::BitSeven bit_seven_;
  vt::GlyphTable glyphs_;
  vt::SgrTable colours_;
  std::string line_;
};

}  // namespace glimvora::render
