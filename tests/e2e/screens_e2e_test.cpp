// The usage and open-failure screens as a user sees them.
#include <memory>

#include "e2e_support.hpp"

namespace glimvora::e2e {
namespace {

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

TEST(UsageScreen, ShowsInItsColoursAndEndsWithoutWaiting) {
  GLIMVORA_REQUIRE_TMUX();
  struct {
    std::vector<std::string> arguments;
    int height;
    int first_row;  // pane row of the screen's first line
    ModeSetting mode;
  } cases[] = {
      {{}, 25, 2, colour_modes[0]},
      {{"?"}, 25, 2, colour_modes[2]},
      {{"/?"}, 25, 2, colour_modes[3]},
      {{"/?", "ART.ANS"}, 25, 2, colour_modes[0]},
      // 24 rows: the screen's top row is above the pane, and the cursor
      // starts on the screen's second row, where the terminal has it.
      {{}, 24, 2, colour_modes[0]},
  };
  std::vector<std::unique_ptr<Tmux>> panes;
  for (const auto& c : cases)
    panes.push_back(std::make_unique<Tmux>(pane(viewer(c.arguments), c.height, c.mode)));
  for (std::size_t i = 0; i < panes.size(); ++i) {
    const auto& c = cases[i];
    Tmux& t = *panes[i];
    SCOPED_TRACE(::testing::Message()
                 << c.arguments.size() << " arguments, " << c.height << " rows, " << c.mode.name);
    ASSERT_EQ(t.wait_exit(), 0);  // no key was needed
    const auto text = t.rows();
    const auto cells = t.capture_cells();
    for (const auto& line : usage_lines) {
      const int row = c.first_row + line.row - 1;
      EXPECT_EQ(text[row - 1], line.text);
      expect_cells(cells, row, 1, line.text, line.attr, c.mode.mode);
    }
    for (int blank : {3, 6, 9, 12}) EXPECT_EQ(text[c.first_row + blank - 2], "");
    // The cursor is left on the row below the screen, at column 1.
    EXPECT_EQ(t.cursor(), std::make_pair(0, c.first_row + 12 - 1));
  }
}

TEST(OpenFailureScreen, NamesTheFileInItsColoursAndEndsWithStatus1) {
  GLIMVORA_REQUIRE_TMUX();
  struct {
    std::vector<std::string> arguments;
    std::string name;
  } cases[] = {
      {{"MISSING.ANS"}, "MISSING.ANS"},
      {{"-?"}, "-?"},
      {{"/T", "MISSING.ANS"}, "MISSING.ANS"},
      {{"/tmp"}, "/tmp"},  // a directory is not a file to show
  };
  std::vector<std::unique_ptr<Tmux>> panes;
  for (const auto& c : cases) panes.push_back(std::make_unique<Tmux>(pane(viewer(c.arguments))));
  for (std::size_t i = 0; i < panes.size(); ++i) {
    const auto& c = cases[i];
    Tmux& t = *panes[i];
    SCOPED_TRACE(c.name);
    ASSERT_EQ(t.wait_exit(), 1);
    const auto text = t.rows();
    const std::string message = "Glimvora: There has been a problem trying to open " + c.name + ".";
    const std::string request = "Please to check that the filename is correct and if the file exists.";
    EXPECT_EQ(text[0], "");
    EXPECT_EQ(text[1], message);
    EXPECT_EQ(text[2], "");
    EXPECT_EQ(text[3], request);
    const auto cells = t.capture_cells();
    expect_cells(cells, 2, 1, message, 0x0C, Mode::TrueColour);
    expect_cells(cells, 4, 1, request, 0x0E, Mode::TrueColour);
    EXPECT_EQ(t.cursor(), std::make_pair(0, 4));
  }
}

}  // namespace
}  // namespace glimvora::e2e
