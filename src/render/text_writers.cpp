/*
 * Writes canvas rows as UTF-8 lines, either plain or with SGR colours. Both writers look glyphs up
 * in a table, build the whole row in a reused string and hand it over in one write.
 */
#include "render/text_writers.hpp"

namespace glimvora::render {

namespace {
// Bytes 0x00 and 0xFF count as blank too, but are dropped only at the end of a row; earlier ones
// are written through the table.
bool blank(std::uint8_t glyph) { return glyph == ' ' || glyph == 0x00 || glyph == 0xFF; }
}  // namespace

void TextWriter::write_row(std::span<const console::Cell> cells) {
  std::size_t end = cells.size();
  while (end > 0 && blank(cells[end - 1].glyph)) --end;
  line_.clear();
  for (std::size_t i = 0; i < end; ++i) {
    const vt::Glyph& g = glyphs_[cells[i].glyph];
    line_.append(g.bytes, g.length);
  }
  line_.push_back('\n');
  output_.write_or_throw(line_);
}

AnsiWriter::AnsiWriter(Output& output, console::BitSeven bit_seven)
    : output_(output),
      bit_seven_(bit_seven),
      glyphs_(vt::utf8_glyphs()),
      colours_(vt::sgr_table_for(vt::ColourMode::TrueColour)) {}

void AnsiWriter::add(const vt::SgrPiece& piece) {
  // A colour piece ends in a digit, so '[' at the end means no parameter has been added yet.
  if (line_.back() != '[') line_.push_back(';');
  line_.append(piece.text, piece.length);
}

void AnsiWriter::write_row(std::span<const console::Cell> cells) {
  static const vt::SgrPiece blink_on{"5", 1};
  static const vt::SgrPiece blink_off{"25", 2};
  line_.clear();
  bool first = true;
  console::ShownColours was;
  for (const console::Cell cell : cells) {
    const console::ShownColours now = console::shown_colours(cell.attr, bit_seven_);
    if (first || now != was) {
      // Only what changed: the line starts from the terminal's defaults.
      line_.append("\x1b[");
      if (first || now.foreground != was.foreground) add(colours_.foreground[now.foreground]);
      if (first || now.background != was.background) add(colours_.background[now.background]);
      // The first cell sends blink only when it is on, because each line begins with attributes
      // reset.
      if (first ? now.blink : now.blink != was.blink) add(now.blink ? blink_on : blink_off);
      line_.push_back('m');
      was = now;
      first = false;
    }
    const vt::Glyph& g = glyphs_[cell.glyph];
    line_.append(g.bytes, g.length);
  }
  // Resetting before the line feed keeps the last background from spilling into the next line.
  line_.append("\x1b[0m\n");
  output_.write_or_throw(line_);
}

}  // namespace glimvora::render
