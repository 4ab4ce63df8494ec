// glimvora.exe under Wine, as a user at an 80 x 25 terminal sees it: the
// pictures, the usage and open-failure screens.
#include <memory>

#include "wine_support.hpp"

namespace glimvora::wine_e2e {
namespace {

TEST(WinePicture, ColoursMovesAndErasesGiveTheExactCellsWithBit7AsABrightBackground) {
  GLIMVORA_REQUIRE_WINE();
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
      {10, 18, "blink", 0x82},  // dark grey background: bit 7 is its intensity
      {12, 60, "here", 0x75},
      {14, 1, "end", 0x07},
  };
  // clang-format off
  const std::vector<std::string> rows = {
      "Title", "", "         redbright", "", "XXX                Z", "    C", "A  B", "  D", "",
      "░▒▓█╔═╗♥ a     b blink", "", std::string(59, ' ') + "here", "", "end",
  };
  // clang-format on
  Tmux t(pane(viewer({"ART.ANS"}), {{"colours_moves_erases.ans", "ART.ANS"}}));
  ASSERT_TRUE(t.wait_for("end")) << t.capture();
  t.wait_stable();
  const auto text = t.rows();
  ASSERT_GE(text.size(), 25u);
  for (std::size_t r = 0; r < 25; ++r) EXPECT_EQ(text[r], r < rows.size() ? rows[r] : "") << "row " << r + 1;
  const auto cells = t.capture_cells();
  for (const auto& e : expected) expect_cells(cells, e.row, e.column, e.text, e.attr);
  EXPECT_EQ(t.cursor(), std::make_pair(3, 13));  // after "end"
  EXPECT_FALSE(t.exit_status().has_value());     // waiting for Enter
  t.send_keys({"Enter"});
  EXPECT_EQ(t.wait_exit(), 0);
}

TEST(WinePicture, ATallPictureScrollsTheConsoleBuffer) {
  GLIMVORA_REQUIRE_WINE();
  Tmux t(pane(viewer({"TALL.ANS"}), {{"tall_40_rows.ans", "TALL.ANS"}}));
  ASSERT_TRUE(t.wait_for("last")) << t.capture();
  t.wait_stable();
  // The screen: rows 17 to 40 and "last". The console's buffer is the
  // screen here, so the rows that left it are gone, as on Windows with a
  // buffer of 25 rows (a Windows console of more rows keeps them above).
  const auto visible = t.rows();
  ASSERT_GE(visible.size(), 25u);
  EXPECT_EQ(visible[0], "row 17");
  EXPECT_EQ(visible[23], "row 40");
  EXPECT_EQ(visible[24], "last");
  t.send_keys({"Enter"});
  EXPECT_EQ(t.wait_exit(), 0);
}

TEST(WineStart, TheWindowCoversTheWholeConsoleBuffer) {
  GLIMVORA_REQUIRE_WINE();
  // A console of 50 rows: the window is 80 x 50 until the first write at the
  // bottom-right corner of the 80 x 25 screen, which this picture never
  // makes, so its 41 rows stand without scrolling.
  Tmux::Options options = pane(viewer({"TALL.ANS"}), {{"tall_40_rows.ans", "TALL.ANS"}});
  options.height = 50;
  Tmux t(options);
  ASSERT_TRUE(t.wait_for("last")) << t.capture();
  t.wait_stable();
  const auto rows = t.rows();
  ASSERT_GE(rows.size(), 41u);
  EXPECT_EQ(rows[0], "row 01");
  EXPECT_EQ(rows[39], "row 40");
  EXPECT_EQ(rows[40], "last");
  expect_cells(t.capture_cells(), 1, 1, "row 01", 0x0A);
  t.send_keys({"Enter"});
  EXPECT_EQ(t.wait_exit(), 0);
}

TEST(WineStart, TheFirstGuardedWriteMakesTheWindowTheScreen) {
  GLIMVORA_REQUIRE_WINE();
  // On 50 rows: the write at column 80, row 25 sets the window to 80 x 25,
  // so the line end after it scrolls rows 1 to 25 only.
  Tmux::Options options = pane(viewer({"GUARD.ANS"}), {}, {{"GUARD.ANS", "top\r\n\x1b[25;80HX\r\nafter"}});
  options.height = 50;
  Tmux t(options);
  ASSERT_TRUE(t.wait_for("after")) << t.capture();
  t.wait_stable();
  const auto rows = t.rows();
  ASSERT_GE(rows.size(), 50u);
  EXPECT_EQ(rows[0], "");  // "top" scrolled out of the window
  EXPECT_EQ(rows[23], std::string(79, ' ') + "X");
  EXPECT_EQ(rows[24], "after");
  for (std::size_t r = 25; r < 50; ++r) EXPECT_EQ(rows[r], "") << "row " << r + 1;
  t.send_keys({"Enter"});
  EXPECT_EQ(t.wait_exit(), 0);
}

TEST(WineStart, TheFirstCharactersTakeTheColourOfTheCellUnderTheCursorBit7Included) {
  GLIMVORA_REQUIRE_WINE();
  // cmd's COLOR paints the console yellow on light blue, 9Eh: bit 7 is the
  // background's intensity, kept as it is. The file sets no colour.
  Tmux t(pane(through_cmd("color 9E & glimvora.exe PLAIN.ANS"), {}, {{"PLAIN.ANS", "plain\r\n"}}));
  ASSERT_TRUE(t.wait_for("plain")) << t.capture();
  t.wait_stable();
  expect_cells(t.capture_cells(), 1, 1, "plain", 0x9E);
  t.send_keys({"Enter"});
  EXPECT_EQ(t.wait_exit(), 0);
}

TEST(WineCodePage, WhereTheConsoleSpeaksUtf8TheGlyphsComeFromCodePage437) {
  GLIMVORA_REQUIRE_WINE();
  // In code page 65001 a byte above 0x7F alone is no character: handed on
  // unchanged it would show as a replacement mark.
  Tmux t(pane(through_cmd("chcp 65001 > nul & glimvora.exe ART.ANS"),
              {{"colours_moves_erases.ans", "ART.ANS"}}));
  ASSERT_TRUE(t.wait_for("end")) << t.capture();
  t.wait_stable();
  const auto cells = t.capture_cells();
  expect_cells(cells, 10, 1, "░▒▓█╔═╗♥", 0x47);
  expect_cells(cells, 1, 1, "Title", 0x1E);
  t.send_keys({"Enter"});
  EXPECT_EQ(t.wait_exit(), 0);
}

struct UsageLine {
  int row;
  const char* text;
  int attr;
};
constexpr UsageLine usage_lines[] = {
    {1, "Glimvora v1.0 - ANSI art viewer", 0x05},
    {2, "With thanks to all who wrote the code base this viewer builds on.", 0x05},
    {4, "USAGE: glimvora <filename>", 0x03},
    {5, "You MUST specify the extension (normally .ANS) in the filename.", 0x03},
    {7, "You may also use: glimvora /T <filename>", 0x03},
    {8, "See program documentation for more details about this mode.", 0x03},
    {10, "For more useful sysop utilities, BBS doors and more, check out", 0x02},
    {11, "glimvora.example.org - it's all free!", 0x02},
};

TEST(WineUsageScreen, ShowsInItsColoursAndEndsWithoutWaiting) {
  GLIMVORA_REQUIRE_WINE();
  const std::vector<std::string> cases[] = {{}, {"?"}, {"/?"}, {"/?", "ART.ANS"}};
  std::vector<std::unique_ptr<Tmux>> panes;
  for (const auto& arguments : cases) panes.push_back(std::make_unique<Tmux>(pane(viewer(arguments))));
  for (std::size_t i = 0; i < panes.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << cases[i].size() << " arguments");
    Tmux& t = *panes[i];
    ASSERT_EQ(t.wait_exit(), 0);  // no key was needed
    const auto text = t.rows();
    const auto cells = t.capture_cells();
    ASSERT_GE(text.size(), 13u);
    // The first line end ends the line that held the cursor, row 1.
    for (const auto& line : usage_lines) {
      EXPECT_EQ(text[line.row], line.text);
      expect_cells(cells, line.row + 1, 1, line.text, line.attr);
    }
    for (int blank : {3, 6, 9, 12}) EXPECT_EQ(text[blank], "");
  }
}

TEST(WineOpenFailureScreen, NamesTheFileInItsColoursAndEndsWithStatus1) {
  GLIMVORA_REQUIRE_WINE();
  const struct {
    std::vector<std::string> arguments;
    std::string name;
  } cases[] = {
      {{"MISSING.ANS"}, "MISSING.ANS"},
      {{"-?"}, "-?"},
      {{"/T", "MISSING.ANS"}, "MISSING.ANS"},
      {{"/tmp"}, "/tmp"},  // a directory is not a file to show
      // Without quotes the blank separates: MY is the name, ART.ANS ignored.
      {{"MY", "ART.ANS"}, "MY"},
  };
  std::vector<std::unique_ptr<Tmux>> panes;
  for (const auto& c : cases)
    panes.push_back(
        std::make_unique<Tmux>(pane(viewer(c.arguments), {{"colours_moves_erases.ans", "MY ART.ANS"}})));
  for (std::size_t i = 0; i < panes.size(); ++i) {
    const auto& c = cases[i];
    Tmux& t = *panes[i];
    SCOPED_TRACE(c.name);
    ASSERT_EQ(t.wait_exit(), 1);
    const auto text = t.rows();
    ASSERT_GE(text.size(), 4u);
    const std::string message = "Glimvora: There has been a problem trying to open " + c.name + ".";
    const std::string request = "Please to check that the filename is correct and if the file exists.";
    EXPECT_EQ(text[0], "");
    EXPECT_EQ(text[1], message);
    EXPECT_EQ(text[2], "");
    EXPECT_EQ(text[3], request);
    const auto cells = t.capture_cells();
    expect_cells(cells, 2, 1, message, 0x0C);
    expect_cells(cells, 4, 1, request, 0x0E);
  }
}

TEST(WineCommandLine, AQuotedNameWithABlankOpensThatFile) {
  GLIMVORA_REQUIRE_WINE();
  // Wine hands the program the command line with the argument in quotes,
  // as a Windows shell does for "MY ART.ANS".
  Tmux t(pane(viewer({"MY ART.ANS"}), {{"colours_moves_erases.ans", "MY ART.ANS"}}));
  ASSERT_TRUE(t.wait_for("end")) << t.capture();
  t.send_keys({"Enter"});
  EXPECT_EQ(t.wait_exit(), 0);
}

}  // namespace
}  // namespace glimvora::wine_e2e
