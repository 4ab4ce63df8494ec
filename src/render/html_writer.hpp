#pragma once
#include <string>

#include "render/canvas.hpp"
#include "render/output.hpp"
#include "vt/glyph_table.hpp"

namespace glimvora::render {

// One self-contained HTML5 page (also well-formed XML): the canvas in a
// <pre>, each run of one colour a <span> with a class for its foreground
// (f0-f15) and background (b0-b15) in the exact palette, blinking runs with
// the class k, a CSS animation. Glyphs in UTF-8. Each cell's background is
// exactly one row tall, whatever the browser's font.
class HtmlWriter final : public CanvasWriter {
 public:
  // `title`: UTF-8, escaped here.
  HtmlWriter(Output& output, console::BitSeven bit_seven, const std::string& title);
  void begin(std::int64_t rows) override;
  void write_row(std::span<const console::Cell> cells) override;
  void finish() override;

 private:
  Output& output_;
  console::BitSeven bit_seven_;
  std::string title_;
  vt::GlyphTable glyphs_;  // escaped where HTML needs it
  std::string line_;
};

// Text as it may stand in HTML: &, <, > and " escaped, control characters
// and bytes that are not UTF-8 as "?".
std::string html_text(const std::string& text);

}  // namespace glimvora::render
