// Where users meet the outputs: ansi printed by cat in a tmux pane gives the
// viewer's screen, cell for cell; the HTML page drawn by headless Chromium
// has each chosen cell in its colour.
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ansi/interpreter.hpp"
#include "console/cp437.hpp"
#include "render/canvas.hpp"
#include "render_support.hpp"
#include "support/screen.hpp"
#include "support/tmux.hpp"
#include "vt/glyph_table.hpp"

namespace glimvora::render {
namespace {

using glimvora::testing::PaneColour;
using glimvora::testing::Tmux;

TEST(AnsiInTmux, CatShowsTheViewersScreen) {
  if (const std::string why = Tmux::unavailable_reason(); !why.empty()) GTEST_SKIP() << why;
  const std::string art = testing::read_file(testing::fixture("colours_moves_erases.ans"));
  // The viewer's model after the file: it does not scroll.
  glimvora::testing::Screen viewer;
  viewer.feed(art);
  ASSERT_TRUE(viewer.display.left.empty());

  Tmux::Options o;
  o.height = 30;
  o.term = "xterm-256color";
  o.colorterm = "truecolor";
  o.prepare = [&](const std::string& dir) {
    const auto r = testing::run_renderer(dir, "-o art.ansi " + testing::fixture("colours_moves_erases.ans"));
    ASSERT_EQ(r.status, 0) << r.err;
  };
  o.command = "cat art.ansi";
  Tmux tmux(o);
  ASSERT_EQ(tmux.wait_exit(), 0);
  // Every cell, trailing blanks too (-N).
  const auto rows = glimvora::testing::parse_styled_capture(
      tmux.tmux({"capture-pane", "-p", "-e", "-N", "-t", "main"}).output);
  // The canvas ends at the file's last row, 14; the model's rows below it
  // show nothing, and the pane's are its own blanks.
  const std::size_t canvas_rows =
      testing::canvas_of_file(testing::fixture("colours_moves_erases.ans")).size();
  ASSERT_EQ(canvas_rows, 14u);
  ASSERT_GE(rows.size(), canvas_rows);
  for (std::size_t r = 0; r < 25; ++r) {
    const console::Cell* model = viewer.console.row(static_cast<int>(r));
    if (r >= canvas_rows) {
      EXPECT_TRUE(shows_nothing({model, 80}, console::BitSeven::Blink)) << "model row " << r;
      if (r < rows.size()) {
        for (const auto& cell : rows[r]) EXPECT_EQ(cell.text, " ") << "pane row " << r;
      }
      continue;
    }
    ASSERT_EQ(rows[r].size(), 80u) << "row " << r;
    for (std::size_t c = 0; c < 80; ++c) {
      const auto& cell = rows[r][c];
      const auto colours = console::shown_colours(model[c].attr, console::BitSeven::Blink);
      std::string glyph;
      vt::append_utf8(glyph, console::cp437_code_point(model[c].glyph));
      EXPECT_EQ(cell.text, glyph) << "at " << c << "," << r;
      EXPECT_EQ(cell.foreground, (PaneColour{PaneColour::Kind::Rgb, testing::rgb_of(colours.foreground)}))
          << "at " << c << "," << r;
      EXPECT_EQ(cell.background, (PaneColour{PaneColour::Kind::Rgb, testing::rgb_of(colours.background)}))
          << "at " << c << "," << r;
      EXPECT_EQ(cell.blink, colours.blink) << "at " << c << "," << r;
    }
  }
}

TEST(ProgressInTmux, ABarWhileALongFileRendersAndNoPartFileAfterCtrlC) {
  if (const std::string why = Tmux::unavailable_reason(); !why.empty()) GTEST_SKIP() << why;
  Tmux::Options o;
  o.prepare = [](const std::string& dir) {
    // Thousands of rows at eight times the size: seconds of work.
    std::string art;
    for (int i = 0; i < 3000; ++i) art += "\x1b[44m \x1b[0mrow\r\n";
    std::ofstream(dir + "/tall.ans", std::ios::binary) << art;
  };
  o.command = testing::renderer() + " --scale 8 --split -o tall.png tall.ans";
  Tmux tmux(o);
  ASSERT_TRUE(tmux.wait_for(" rows")) << tmux.capture();
  const std::string bar = tmux.rows()[0];
  EXPECT_EQ(bar.rfind("[", 0), 0u) << bar;
  EXPECT_NE(bar.find("] "), std::string::npos) << bar;
  EXPECT_NE(bar.find(" MB, "), std::string::npos) << bar;
  tmux.send_keys({"C-c"});
  EXPECT_EQ(tmux.wait_exit(), 130);
  for (const std::string& name : testing::names_in(tmux.dir()))
    EXPECT_EQ(name.find(".part"), std::string::npos) << name << " was left behind";
}

std::string chromium_unavailable() {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    return "chromium is not installed (Debian package chromium): the page is not drawn";
  return "";
}

// The page drawn by headless Chromium into a PNG.
testing::Image draw_page(const testing::TempDir& dir, const std::string& page) {
  std::string command =
      "chromium --headless --disable-gpu --no-first-run --disable-background-networking "
      "--disable-component-update --disable-sync --user-data-dir=" +
      dir.file("profile") + " --hide-scrollbars --window-size=1000,600 --screenshot=" + dir.file("shot.png");
  if (::geteuid() == 0) command += " --no-sandbox";  // the sandbox cannot start as root
  const auto r = testing::run_shell(dir.path(), command + " file://" + page);
  EXPECT_EQ(r.status, 0) << r.err;
  return testing::read_png(dir.file("shot.png"));
}

TEST(HtmlInChromium, ChosenCellsInTheirColours) {
  if (const std::string why = chromium_unavailable(); !why.empty()) GTEST_SKIP() << why;
  // Row 1 all blue and row 3 all cyan: they show where the cells stand
  // whatever the browser's font. Row 2: red, a yellow full block, a blank
  // blinking on green, light grey, a light magenta full block, and "A" on
  // blue with the & < > the page must escape.
  const std::string art =
      "\x1b[44m" + std::string(80, ' ') +
      "\x1b[41m \x1b[0;1;33m\xDB\x1b[0;5;42m \x1b[0;47m \x1b[0;1;35m\xDB\x1b[0;44m&<>\x1b[0m\r\n"
      "\x1b[46m" +
      std::string(80, ' ');
  struct Case {
    const char* options;
    std::uint32_t blinking_blank;
  } cases[] = {{"", testing::rgb_of(2)}, {"--ice", testing::rgb_of(10)}};
  for (const auto& c : cases) {
    testing::TempDir dir;
    dir.write("cells.ans", art);
    const auto rendered =
        testing::run_renderer(dir.path(), std::string(c.options) + " -o cells.html cells.ans");
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    const testing::Image shot = draw_page(dir, dir.file("cells.html"));
    ASSERT_GT(shot.width, 0);
    // The blue row: its left, right and bottom edge.
    const std::uint32_t blue = testing::rgb_of(1);
    ASSERT_EQ(shot.at(0, 0), blue) << c.options;
    int right = 0;
    while (right + 1 < shot.width && shot.at(right + 1, 0) == blue) ++right;
    int bottom = 0;
    while (bottom + 1 < shot.height && shot.at(0, bottom + 1) == blue) ++bottom;
    EXPECT_EQ(bottom + 1, 16) << c.options << ": a row is 16 pixels tall";
    const double cell_width = (right + 1) / 80.0;
    auto centre = [&](int column, int row) {
      return shot.at(static_cast<int>((column + 0.5) * cell_width), row * 16 + 8);
    };
    EXPECT_EQ(centre(0, 1), testing::rgb_of(4)) << c.options;
    EXPECT_EQ(centre(1, 1), testing::rgb_of(14)) << c.options;
    EXPECT_EQ(centre(2, 1), c.blinking_blank) << c.options;
    EXPECT_EQ(centre(3, 1), testing::rgb_of(7)) << c.options;
    EXPECT_EQ(centre(4, 1), testing::rgb_of(13)) << c.options;
    EXPECT_EQ(centre(8, 1), testing::rgb_of(0)) << c.options << ": untouched";
    EXPECT_EQ(centre(0, 2), testing::rgb_of(3)) << c.options;
    EXPECT_EQ(centre(79, 2), testing::rgb_of(3)) << c.options;
    // The escaped glyphs stand in their cells: blue behind them, and some
    // ink of another colour (the glyph) in each.
    for (int column = 5; column < 8; ++column) {
      bool ink = false;
      for (int y = 18; y < 30; ++y)
        for (int x = static_cast<int>(column * cell_width) + 1;
             x < static_cast<int>((column + 1) * cell_width) - 1; ++x)
          ink |= shot.at(x, y) != blue;
      EXPECT_TRUE(ink) << c.options << ": no glyph in column " << column;
    }
  }
}

}  // namespace
}  // namespace glimvora::render
