// The text formats: ansi (safe to cat, replays as the model), text, html
// (well-formed, the colours and glyphs of each cell).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/cp437.hpp"
#include "render/html_writer.hpp"
#include "render/text_writers.hpp"
#include "render_support.hpp"
#include "support/screen.hpp"
#include "support/terminal_replay.hpp"
#include "vt/glyph_table.hpp"

namespace glimvora::render {
namespace {

using namespace std::string_literals;
using console::BitSeven;
using glimvora::testing::ReplayColour;
using glimvora::testing::TerminalReplay;

// Renders small art files through the ansi, text and html writers and compares the output with the
// canvas, the model's own cells for the same file. The ansi output is replayed on a model terminal
// and the page is scanned back into glyphs and classes, so both are checked cell by cell. Where
// bit seven of an attribute matters, the same BitSeven must go to the writer, the canvas options
// and shown_colours, or the two sides would disagree on blink and bright backgrounds.
std::string ansi_of(const std::string& path, BitSeven bit_seven = BitSeven::Blink) {
  return testing::written(path, [&](Output& o) { return std::make_unique<AnsiWriter>(o, bit_seven); },
                          {false, bit_seven});
}

// What a terminal gets from `cat`: the line discipline turns LF into CR LF.
std::string as_the_terminal_gets_it(const std::string& text) {
  // Without the added CR the replay would start each row in the column where the last one ended.
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string every_byte_in_every_colour() {
  std::string art;
  for (int b = 0; b < 256; ++b) {
    // The foreground follows the low three bits of b and the background the next three, so the 64
    // pairs come round four times. Byte 65 gets 31, 40 and, as 65 % 3 is 2, blink: ESC[31;40;5m.
    art += "\x1b[" + std::to_string(30 + b % 8) + ";" + std::to_string(40 + (b / 8) % 8) +
           (b % 3 ? ";5" : "") + "m";
    // A raw ESC (27) would run into the reset that follows it, and 26 is the DOS end-of-text mark.
    // The other control bytes go in as they are, so CR and LF move the cursor.
    if (b != 27 && b != 26) art += static_cast<char>(b);
    // The codes above can switch blink on but not off, so without this reset it would leak into
    // later bytes.
    art += "\x1b[0m";
  }
  return art;
}

TEST(AnsiFormat, OnlySgrUtf8AndLineFeedsWhateverTheBytes) {
  testing::TempDir dir;
  for (const BitSeven bit_seven : {BitSeven::Blink, BitSeven::BrightBackground}) {
    const std::string out = ansi_of(dir.write("all.ans", every_byte_in_every_colour()), bit_seven);
    std::string why;
    EXPECT_TRUE(TerminalReplay::well_formed(out, &why)) << why;
    // One line a row, no cursor movement: the only line ends are LFs, each
    // after a reset.
    EXPECT_EQ(out.find('\r'), std::string::npos);
    EXPECT_EQ(out.find("\x1b[H"), std::string::npos);
    std::size_t lines = 0;
    for (std::size_t at = out.find('\n'); at != std::string::npos; at = out.find('\n', at + 1)) {
      ++lines;
      EXPECT_EQ(out.compare(at - 4, 4, "\x1b[0m"), 0);
    }
    EXPECT_EQ(lines, testing::canvas_of(every_byte_in_every_colour()).size());
  }
}

TEST(AnsiFormat, ReplaysAsTheModelsCells) {
  // A file that scrolls: the canvas is all its rows, here on a terminal
  // tall enough to hold them.
  for (const char* name : {"colours_moves_erases.ans", "tall_40_rows.ans"}) {
    const std::string path = testing::fixture(name);
    const auto canvas = testing::canvas_of_file(path);
    const std::string out = ansi_of(path);
    // One row more than the canvas: the LF after the last row moves the cursor down, and on a
    // terminal of the exact height that would scroll the first row away.
    TerminalReplay replay(80, static_cast<int>(canvas.size()) + 1);
    ASSERT_TRUE(replay.feed(as_the_terminal_gets_it(out)) && replay.finish()) << replay.error();
    for (std::size_t r = 0; r < canvas.size(); ++r)
      for (int c = 0; c < 80; ++c) {
        const console::Cell cell = canvas[r][static_cast<std::size_t>(c)];
        const auto shown = console::shown_colours(cell.attr, BitSeven::Blink);
        const auto& got = replay.cell(c, static_cast<int>(r));
        EXPECT_EQ(got.glyph, console::cp437_code_point(cell.glyph)) << name << " at " << c << "," << r;
        EXPECT_EQ(got.fg, (ReplayColour{ReplayColour::Kind::Rgb, testing::rgb_of(shown.foreground)}))
            << name << " at " << c << "," << r;
        EXPECT_EQ(got.bg, (ReplayColour{ReplayColour::Kind::Rgb, testing::rgb_of(shown.background)}))
            << name << " at " << c << "," << r;
        EXPECT_EQ(got.blink, shown.blink) << name << " at " << c << "," << r;
      }
  }
}

TEST(AnsiFormat, BitSevenAsABrightBackground) {
  testing::TempDir dir;
  const std::string path = dir.write("a.ans", "\x1b[5;41mX");
  // Light red, not blink; then back to the black of an untouched cell.
  EXPECT_EQ(ansi_of(path, BitSeven::BrightBackground)
                .rfind("\x1b[38;2;170;170;170;48;2;255;85;85mX\x1b[48;2;0;0;0m ", 0),
            0u);
  // Here the background stays dark red and 5 turns blink on, so the next cell needs 25 to turn it
  // off. Its foreground is the same grey and is not sent again.
  EXPECT_EQ(
      ansi_of(path, BitSeven::Blink).rfind("\x1b[38;2;170;170;170;48;2;170;0;0;5mX\x1b[48;2;0;0;0;25m ", 0),
      0u);
}

TEST(TextFormat, GlyphsInUtf8WithoutTrailingBlanks) {
  testing::TempDir dir;
  // The s suffix keeps the NUL, where a plain literal would end. NUL and 0xFF are blank glyphs, so
  // they are dropped at the row's end like the two blue spaces; the space that leads the third row
  // stays.
  const std::string path = dir.write("a.ans", "\x1b[44mA\xC9\xCD\xBB  \x1b[0m\r\n\r\n \x01\x7F\x00\xFF"s);
  const std::string out = testing::written(path, [](Output& o) { return std::make_unique<TextWriter>(o); });
  EXPECT_EQ(out, "A\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\n\n \xE2\x98\xBA\xE2\x8C\x82\n");
}

// The page's text: the <pre> with the markup taken out and the entities read.
struct Page {
  std::string head;
  std::vector<std::string> rows;                  // glyphs of each row
  std::vector<std::vector<std::string>> classes;  // the class of each cell
};
Page read_page(const std::string& html) {
  Page page;
  const auto pre = html.find("<pre>");
  const auto end = html.find("</pre>");
  page.head = html.substr(0, pre);
  // A row is open from the start and each line end opens another, which leaves an empty one to
  // drop at the end.
  page.rows.emplace_back();
  page.classes.emplace_back();
  std::string current;
  for (std::size_t i = pre + 5; i < end;) {
    if (html.compare(i, 13, "<span class=\"") == 0) {
      const auto close = html.find('"', i + 13);
      current = html.substr(i + 13, close - i - 13);
      // Steps over the closing quote and the bracket, so class must be the span's only attribute.
      i = close + 2;
    } else if (html.compare(i, 7, "</span>") == 0) {
      current.clear();
      i += 7;
    } else if (html[i] == '\n') {
      page.rows.emplace_back();
      page.classes.emplace_back();
      ++i;
    } else {
      std::size_t length = 1;
      std::string glyph;
      if (html[i] == '&') {
        length = html.find(';', i) - i + 1;
        const std::string entity = html.substr(i, length);
        // An entity other than these three is kept behind a question mark, so it cannot match an
        // expected glyph and the comparison fails.
        glyph = entity == "&lt;" ? "<" : entity == "&gt;" ? ">" : entity == "&amp;" ? "&" : "?" + entity;
      } else {
        const auto b = static_cast<unsigned char>(html[i]);
        // The lead byte gives the length of the UTF-8 sequence: 0xE2 starts three bytes, 0xC3 two.
        length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        glyph = html.substr(i, length);
      }
      page.rows.back() += glyph;
      // One entry for each glyph, even when a span covers several, so a column has the same index
      // here as on the canvas. A glyph outside a span gets an empty class.
      page.classes.back().push_back(current);
      i += length;
    }
  }
  page.rows.pop_back();  // after the last row's line end
  page.classes.pop_back();
  return page;
}

TEST(HtmlFormat, EachCellsGlyphAndColourClasses) {
  testing::TempDir dir;
  for (const BitSeven bit_seven : {BitSeven::Blink, BitSeven::BrightBackground}) {
    // The last line adds the characters that need escaping and a quote in bright white on cyan
    // with bit seven set: classes "f15 b3 k" when it means blink, "f15 b11" when it means a bright
    // background.
    const std::string path = dir.write("all.ans", every_byte_in_every_colour() + "\r\n<&>\x1b[1;5;46m\"");
    const auto canvas = testing::canvas_of_file(path, {false, bit_seven});
    const std::string html = testing::written(
        path, [&](Output& o) { return std::make_unique<HtmlWriter>(o, bit_seven, "A & <B>"); },
        {false, bit_seven});
    const Page page = read_page(html);
    EXPECT_NE(page.head.find("<title>A &amp; &lt;B&gt;</title>"), std::string::npos);
    ASSERT_EQ(page.rows.size(), canvas.size());
    for (std::size_t r = 0; r < canvas.size(); ++r) {
      std::string expected;
      for (const console::Cell c : canvas[r]) vt::append_utf8(expected, console::cp437_code_point(c.glyph));
      EXPECT_EQ(page.rows[r], expected) << "row " << r;
      for (std::size_t c = 0; c < 80; ++c) {
        const auto s = console::shown_colours(canvas[r][c].attr, bit_seven);
        std::string classes = "f";
        classes += std::to_string(s.foreground);
        classes += " b";
        classes += std::to_string(s.background);
        if (s.blink) classes += " k";
        EXPECT_EQ(page.classes[r][c], classes) << "row " << r << " column " << c;
      }
    }
  }
}

TEST(HtmlFormat, WellFormedAndSelfContained) {
  testing::TempDir dir;
  const std::string path = dir.write("all.ans", every_byte_in_every_colour());
  const std::string page = testing::written(
      path, [](Output& o) { return std::make_unique<HtmlWriter>(o, BitSeven::Blink, "t\x01\xFF"); });
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\"/>"), std::string::npos);
  EXPECT_NE(page.find(".b4{background:#aa0000}"), std::string::npos);
  EXPECT_NE(page.find(".f14{color:#ffff55}"), std::string::npos);
  EXPECT_NE(page.find("@keyframes k{50%{color:transparent}}"), std::string::npos);
  // The literal is split because two question marks and a < in a row form a trigraph, which older
  // C++ modes read as a brace.
  EXPECT_NE(page.find("<title>t?"
                      "?</title>"),
            std::string::npos);  // no control or stray byte
  EXPECT_EQ(page.find("src="), std::string::npos);
  EXPECT_EQ(page.find("href="), std::string::npos);
  // The checks above need no tool, so they have already counted when the test skips here.
  if (std::system("xmllint --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils): the page is not parsed as XML";
  const std::string file = dir.write("page.html", page);
  const auto r = testing::run_shell(dir.path(), "xmllint --noout " + file);
  EXPECT_EQ(r.status, 0) << r.err;
  // xmllint can print a warning and still exit with 0, so its error output must be empty too.
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace glimvora::render
