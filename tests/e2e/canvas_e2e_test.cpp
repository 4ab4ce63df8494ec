// The picture as a canvas on the user's terminal: the rows it writes are
// painted whole, black where the art leaves blanks; nothing of the user's
// earlier output is overwritten; a repaint leaves no copy in the scrollback.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>

#include "e2e_support.hpp"

namespace glimvora::e2e {
namespace {

bool is_black(const PaneCell& cell) { return pc_colour(cell.background, Mode::TrueColour, false) == 0; }

// The cells of a captured pane row that hold neither of `texts` (1-based
// column, text) are blanks on black; the texts stand in the colours given.
void expect_canvas_row(const std::vector<std::vector<PaneCell>>& cells, int row,
                       const std::vector<std::pair<int, std::string>>& texts, int attr) {
  SCOPED_TRACE(::testing::Message() << "pane row " << row);
  ASSERT_LE(static_cast<std::size_t>(row), cells.size());
  const auto& cells_of_row = cells[static_cast<std::size_t>(row - 1)];
  ASSERT_GE(cells_of_row.size(), 80u);
  std::vector<bool> covered(80, false);
  for (const auto& [column, text] : texts) {
    expect_cells(cells, row, column, text, attr, Mode::TrueColour);
    for (std::size_t i = 0; i < characters(text).size(); ++i)
      covered[static_cast<std::size_t>(column - 1) + i] = true;
  }
  int faults = 0;
  for (std::size_t c = 0; c < 80; ++c) {
    if (covered[c]) continue;
    const PaneCell& cell = cells_of_row[c];
    if ((cell.text != " " || !is_black(cell)) && ++faults <= 3)
      ADD_FAILURE() << "column " << c + 1 << " shows \"" << cell.text << "\" on " << cell.background;
  }
}

TEST(Canvas, CellsTheArtMovesOverAndTheRestOfItsRowsAreBlanksOnBlack) {
  GLIMVORA_REQUIRE_TMUX();
  Tmux t(pane("printf 'old output\\n'; " + viewer({fixture("cursor_forward_gaps.ans")}) + "; echo next"));
  ASSERT_TRUE(t.wait_for("short")) << t.capture();
  t.wait_stable();
  const auto cells = t.capture_cells(false, true);
  // The user's line above the picture is left as it was.
  EXPECT_EQ(t.rows()[0], "old output");
  for (const PaneCell& cell : cells[0]) EXPECT_EQ(cell.background, PaneColour{});
  {
    SCOPED_TRACE("left ... right");
    expect_canvas_row(cells, 2, {{1, "left"}, {25, "right"}}, 0x0E);
  }
  expect_canvas_row(cells, 3, {{41, "x"}}, 0x04);
  expect_canvas_row(cells, 4, {{1, "short"}}, 0x02);
  // The row below, where the cursor waits, was never written.
  for (const PaneCell& cell : cells[4]) EXPECT_EQ(cell.background, PaneColour{});
  t.send_keys({"Enter"});
  EXPECT_EQ(t.wait_exit(), 0);
  // Three rows of their own at the cursor, and what comes next below them.
  const auto rows = t.rows();
  EXPECT_EQ(rows[4], "next");
  for (std::size_t r = 5; r < rows.size(); ++r) EXPECT_EQ(rows[r], "") << "row " << r + 1;
}

TEST(Canvas, AScreenClearedAtOnceIsBlackAndTheUsersOutputGoesIntoTheScrollbackWhole) {
  GLIMVORA_REQUIRE_TMUX();
  // On 24 rows the model's top row is above the pane; the rows that show
  // are treated alike.
  for (int height : {25, 24}) {
    SCOPED_TRACE(::testing::Message() << height << " rows");
    Tmux t(pane("seq 1 50; " + viewer({fixture("clear_screen_first.ans")}), height));
    ASSERT_TRUE(t.wait_for("bottom row")) << t.capture();
    t.wait_stable();
    const auto cells = t.capture_cells(false, true);
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(height));
    const int hidden = 25 - height;
    for (int model_row = hidden + 1; model_row <= 25; ++model_row) {
      const int row = model_row - hidden;
      if (model_row == 1) {
        expect_canvas_row(cells, row, {{1, "top row"}}, 0x0F);
      } else if (model_row == 13) {
        expect_canvas_row(cells, row, {{30, "middle"}}, 0x03);
      } else if (model_row == 25) {
        expect_canvas_row(cells, row, {{1, "bottom row"}}, 0x0D);
      } else {
        expect_canvas_row(cells, row, {}, 0x07);
      }
    }
    t.send_keys({"Enter"});
    ASSERT_EQ(t.wait_exit(), 0);
    // Every line of the user's output, in order, once.
    std::vector<std::string> numbers;
    for (const auto& line : t.rows(true))
      if (!line.empty() &&
          std::all_of(line.begin(), line.end(), [](unsigned char ch) { return std::isdigit(ch); }))
        numbers.push_back(line);
    ASSERT_EQ(numbers.size(), 50u) << t.capture(false, true);
    for (int n = 1; n <= 50; ++n) EXPECT_EQ(numbers[static_cast<std::size_t>(n - 1)], std::to_string(n));
  }
}

TEST(Canvas, ResizesDuringTheWaitLeaveEachRowOfThePictureOnceInTheScrollback) {
  GLIMVORA_REQUIRE_TMUX();
  Tmux t(pane(viewer({GLIMVORA_SOURCE_DIR "/examples/demo.ans"})));
  ASSERT_TRUE(t.wait_for("the end")) << t.capture();
  t.wait_stable();
  for (int height : {20, 25}) {
    t.tmux({"resize-window", "-t", "main", "-y", std::to_string(height)});
    ASSERT_TRUE(Tmux::wait_until([&] { return t.rows().size() == static_cast<std::size_t>(height); },
                                 std::chrono::milliseconds(5000)));
    ASSERT_TRUE(t.wait_for("the end")) << t.capture();
    t.wait_stable();
  }
  t.send_keys({"Enter"});
  ASSERT_EQ(t.wait_exit(), 0);
  const auto all = t.rows(true);
  // The title box left the screen as the demo scrolled; the rest of it was
  // on the screen during both repaints. Each row by its start.
  for (const char* start : {"║   glimvora  ANSI art viewer", " bg 0 ", " bg 7 ", " shades ",
                            "   blinking: press Enter", " 01 ░", " 09 ░", " 16 ░", " the end"}) {
    const auto count = std::count_if(all.begin(), all.end(),
                                     [&](const std::string& row) { return row.rfind(start, 0) == 0; });
    EXPECT_EQ(count, 1) << "\"" << start << "\" in\n" << t.capture(false, true);
  }
}

}  // namespace
}  // namespace glimvora::e2e
