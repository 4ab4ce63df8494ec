// Pictures drawn in a real terminal: cells, colours, scrolling.
#include <cstdio>
#include <memory>

#include "e2e_support.hpp"

namespace glimvora::e2e {
namespace {

TEST(Picture, ColoursMovesAndErasesGiveTheExactCellsInEveryColourMode) {
  GLIMVORA_REQUIRE_TMUX();
  const struct {
    int row, column;
    const char* text;
    int attr;
  } expected[] = {
      {1, 1, "Title", 0x1E},
      {3, 10, "red", 0x04},
      {3, 13, "bright", 0x0C},
      {5, 1, "XXX", 0x27},
      {5, 4, "                ", 0x37},  // erased in cyan up to the Z
      {5, 20, "Z", 0x07},
      {6, 5, "C", 0x07},
      {7, 1, "A", 0x07},
      {7, 4, "B", 0x07},
      {8, 3, "D", 0x07},
      {10, 1, "░▒▓█╔═╗♥", 0x47},
      {10, 9, " a", 0x07},
      {10, 16, "b ", 0x07},
      {10, 18, "blink", 0x82},
      {12, 60, "here", 0x75},
      {14, 1, "end", 0x07},
  };
  // clang-format off
  const std::vector<std::string> rows = {
      "Title",
      "",
      "         redbright",
      "",
      "XXX                Z",
      "    C",
      "A  B",
      "  D",
      "",
      "░▒▓█╔═╗♥ a     b blink",
      "",
      std::string(59, ' ') + "here",
      "",
      "end",
  };
  // clang-format on

  std::vector<std::unique_ptr<Tmux>> panes;
  for (const auto& mode : colour_modes)
    panes.push_back(std::make_unique<Tmux>(pane(viewer({fixture("colours_moves_erases.ans")}), 25, mode)));
  for (std::size_t i = 0; i < panes.size(); ++i) {
    const ModeSetting& mode = colour_modes[i];
    SCOPED_TRACE(mode.name);
    Tmux& t = *panes[i];
    ASSERT_TRUE(t.wait_for("end")) << t.capture();
    t.wait_stable();
    const auto text = t.rows();
    for (std::size_t r = 0; r < 25; ++r)
      EXPECT_EQ(text[r], r < rows.size() ? rows[r] : "") << "row " << r + 1;
    const auto cells = t.capture_cells();
    for (const auto& e : expected) expect_cells(cells, e.row, e.column, e.text, e.attr, mode.mode);
    EXPECT_EQ(t.cursor(), std::make_pair(3, 13));  // after "end"
    EXPECT_FALSE(t.exit_status().has_value());     // waiting for Enter
    t.send_keys({"Enter"});
    EXPECT_EQ(t.wait_exit(), 0);
  }
}

TEST(Picture, ATallPictureScrollsItsTopRowsIntoTheScrollback) {
  GLIMVORA_REQUIRE_TMUX();
  struct {
    int height;
  } cases[] = {{25}, {24}};
  std::vector<std::unique_ptr<Tmux>> panes;
  for (const auto& c : cases)
    panes.push_back(std::make_unique<Tmux>(pane(viewer({fixture("tall_40_rows.ans")}), c.height)));
  for (std::size_t i = 0; i < panes.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << cases[i].height << " rows");
    Tmux& t = *panes[i];
    ASSERT_TRUE(t.wait_for("last")) << t.capture();
    t.wait_stable();
    // The screen: rows 17 to 40 and "last", the model's 25 rows, of which a
    // 24-row pane shows the bottom 24.
    const auto visible = t.rows();
    const int height = cases[i].height;
    EXPECT_EQ(visible[static_cast<std::size_t>(height - 1)], "last");
    EXPECT_EQ(visible[0], height == 25 ? "row 17" : "row 18");
    // Every row that left the screen is in the scrollback, in order, once,
    // in the colours it had.
    const auto all = t.rows(true);
    std::vector<std::string> numbered;
    for (const auto& line : all)
      if (line.rfind("row ", 0) == 0) numbered.push_back(line);
    // On 24 rows the picture starts on the hidden top row of the screen, so
    // its first row may never have reached the terminal.
    const std::size_t first_number = 41 - numbered.size();
    ASSERT_LE(first_number, height == 25 ? 1u : 2u);
    for (std::size_t n = first_number; n <= 40; ++n) {
      char want[8];
      std::snprintf(want, sizeof want, "row %02zu", n);
      EXPECT_EQ(numbered[n - first_number], want);
    }
    if (first_number != 1) {
      t.send_keys({"Enter"});
      EXPECT_EQ(t.wait_exit(), 0);
      continue;
    }
    const auto cells = t.capture_cells(true);
    std::size_t first = 0;
    while (first < all.size() && all[first] != "row 01") ++first;
    ASSERT_LT(first, cells.size());
    // Row 1 was drawn with ESC [ 1 ; 32 m: light green (10) on black.
    expect_cells(cells, static_cast<int>(first) + 1, 1, "row 01", 0x0A, Mode::TrueColour);
    t.send_keys({"Enter"});
    EXPECT_EQ(t.wait_exit(), 0);
  }
}

TEST(Picture, TheDemoShowsAndScrolls) {
  GLIMVORA_REQUIRE_TMUX();
  Tmux t(pane(viewer({GLIMVORA_SOURCE_DIR "/examples/demo.ans"})));
  ASSERT_TRUE(t.wait_for("the end")) << t.capture();
  // The title box has gone up into the scrollback; the SAUCE record after
  // the byte 26 is never shown.
  EXPECT_EQ(t.capture(false, false).find("glimvora  ANSI art viewer"), std::string::npos);
  EXPECT_NE(t.capture(false, true).find("glimvora  ANSI art viewer"), std::string::npos);
  EXPECT_EQ(t.capture(false, true).find("SAUCE"), std::string::npos);
  t.send_keys({"Enter"});
  EXPECT_EQ(t.wait_exit(), 0);
}

}  // namespace
}  // namespace glimvora::e2e
