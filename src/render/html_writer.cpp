/*
 * Writes the canvas as a page in one pass: begin puts out the head and opens the preformatted
 * block, write_row adds a line of spans, and finish closes what begin opened, so the calls must
 * come in that order. The row count is not asked for, and begin ignores it. Rows name their
 * colours only by class; the style sheet holds the palette values.
 */
#include "render/html_writer.hpp"

#include <cstdio>
#include <cstring>

#include "console/vga_palette.hpp"
#include "render/render_error.hpp"

namespace glimvora::render {

namespace {

vt::Glyph spelt(const char* text) {
  vt::Glyph g;
  g.length = static_cast<std::uint8_t>(std::strlen(text));
  std::memcpy(g.bytes, text, g.length);
  return g;
}

// Background and foreground per class; each span an inline block exactly
// one row (16 px) tall, so backgrounds meet without gaps or overlaps.
std::string style_sheet() {
  // With step-end a keyframe's value holds until the next one, so blinking text keeps its colour
  // for 0.23 s and is then transparent for 0.23 s. The reduced-motion rule has to come after .k,
  // which it overrides at equal weight.
  std::string css =
      "body{margin:0;background:#000}\n"
      "pre{margin:0;font:16px/16px \"DejaVu Sans Mono\",\"Liberation Mono\",Consolas,monospace}\n"
      "pre span{display:inline-block;height:16px;overflow:hidden;vertical-align:top}\n"
      ".k{animation:k 0.46s step-end infinite}\n"
      "@keyframes k{50%{color:transparent}}\n"
      "@media (prefers-reduced-motion:reduce){.k{animation:none}}\n";
  char rule[64];
  for (int c = 0; c < 16; ++c) {
    const console::Rgb rgb = console::vga_palette[c];
    std::snprintf(rule, sizeof rule, ".f%d{color:#%02x%02x%02x}\n", c, rgb.r, rgb.g, rgb.b);
    css += rule;
  }
  for (int c = 0; c < 16; ++c) {
    const console::Rgb rgb = console::vga_palette[c];
    std::snprintf(rule, sizeof rule, ".b%d{background:#%02x%02x%02x}\n", c, rgb.r, rgb.g, rgb.b);
    css += rule;
  }
  return css;
}

}  // namespace

std::string html_text(const std::string& text) {
  std::string out;
  // Cleaning comes before escaping. An ampersand that already begins an entity in the text is
  // escaped as well, so the entity shows as it was typed.
  for (const char c : printable(text, true)) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

HtmlWriter::HtmlWriter(Output& output, console::BitSeven bit_seven, const std::string& title)
    : output_(output), bit_seven_(bit_seven), title_(html_text(title)), glyphs_(vt::utf8_glyphs()) {
  glyphs_['&'] = spelt("&amp;");
  glyphs_['<'] = spelt("&lt;");
  glyphs_['>'] = spelt("&gt;");
}

void HtmlWriter::begin(std::int64_t) {
  output_.write_or_throw(
      "<!DOCTYPE html>\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\"/>\n"
      "<title>" +
      (title_.empty() ? std::string("ANSI art") : title_) +
      "</title>\n"
      "<style>\n" +
      style_sheet() +
      "</style>\n"
      "</head>\n"
      "<body>\n"
      "<pre>");
}

void HtmlWriter::write_row(std::span<const console::Cell> cells) {
  line_.clear();
  char open[32];
  // The inner loop does the stepping; its first cell matches its own colours, so a span takes at
  // least one cell. Runs are compared by shown colours, not attribute bytes: 80 cells that show
  // alike make one span.
  for (std::size_t i = 0; i < cells.size();) {
    const console::ShownColours c = console::shown_colours(cells[i].attr, bit_seven_);
    // The longest opening, with f15 b15 k, is 24 characters and fits the buffer.
    const int n = std::snprintf(open, sizeof open, "<span class=\"f%d b%d%s\">", c.foreground, c.background,
                                c.blink ? " k" : "");
    line_.append(open, static_cast<std::size_t>(n));
    for (; i < cells.size() && console::shown_colours(cells[i].attr, bit_seven_) == c; ++i) {
      const vt::Glyph& g = glyphs_[cells[i].glyph];
      line_.append(g.bytes, g.length);
    }
    line_.append("</span>");
  }
  line_.push_back('\n');
  output_.write_or_throw(line_);
}

void HtmlWriter::finish() { output_.write_or_throw("</pre>\n</body>\n</html>\n"); }

}  // namespace glimvora::render
