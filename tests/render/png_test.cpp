// PNG output of the program: the image's size, and the colour at the centre
// of chosen cells, in the default VGA font.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "render/options.hpp"
#include "render/png_writer.hpp"
#include "render_support.hpp"

namespace glimvora::render {
namespace {

using testing::read_png;
using testing::rgb_of;
using testing::run_renderer;

// Two rows. Row 1: a blank on blue, a yellow full block on blue, a light
// grey full block blinking on red, a blank blinking on green, a dark grey
// full block. Row 2: a full block and a medium shade, on black, in white.
const std::string cells =
    "\x1b[0;44m \x1b[1;33m\xDB\x1b[0;5;41m\xDB\x1b[0;5;42m \x1b[0;1;30m\xDB\r\n"
    "\x1b[0;1;37m\xDB\xB1";

class PngOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(default_font))
      GTEST_SKIP() << default_font << " is missing (Debian package console-data)";
    dir.write("cells.ans", cells);
  }
  testing::Image render(const std::string& options) {
    const auto r = run_renderer(dir.path(), options + " -o out.png cells.ans");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return read_png(dir.file("out.png"));
  }
  testing::TempDir dir;
};

TEST_F(PngOutput, CellCentresAndSize) {
  struct Case {
    const char* options;
    int cell_width, scale;
    std::uint32_t bit_seven_blank;  // the blinking blank on green
  } cases[] = {
      {"", 8, 1, rgb_of(2)},
      {"--9px", 9, 1, rgb_of(2)},
      {"--scale 3", 8, 3, rgb_of(2)},
      {"--ice", 8, 1, rgb_of(10)},
  };
  for (const auto& c : cases) {
    const testing::Image image = render(c.options);
    ASSERT_EQ(image.width, 80 * c.cell_width * c.scale) << c.options;
    ASSERT_EQ(image.height, 2 * 16 * c.scale) << c.options;
    auto centre = [&](int column, int row) {
      return image.at((column * c.cell_width + c.cell_width / 2) * c.scale, (row * 16 + 8) * c.scale);
    };
    EXPECT_EQ(centre(0, 0), rgb_of(1)) << c.options;
    EXPECT_EQ(centre(1, 0), rgb_of(14)) << c.options;
    EXPECT_EQ(centre(2, 0), rgb_of(7)) << c.options << ": a blinking cell in its on phase";
    EXPECT_EQ(centre(3, 0), c.bit_seven_blank) << c.options;
    EXPECT_EQ(centre(4, 0), rgb_of(8)) << c.options;
    EXPECT_EQ(centre(5, 0), rgb_of(0)) << c.options << ": untouched";
    EXPECT_EQ(centre(0, 1), rgb_of(15)) << c.options;
  }
}

TEST_F(PngOutput, TheNinthColumnRepeatsTheEighthForLineDrawingOnly) {
  const testing::Image image = render("--9px");
  // Row 2: a full block (DBh, in C0h-DFh) then a medium shade (B1h): the
  // ninth column of each, all the way down.
  for (int y = 16; y < 32; ++y) {
    EXPECT_EQ(image.at(8, y), rgb_of(15)) << "full block, pixel row " << y;
    EXPECT_EQ(image.at(9 + 8, y), rgb_of(0)) << "shade, pixel row " << y;
  }
}

TEST(PngSize, TooTallIsRefusedOrSplit) {
  if (!std::filesystem::exists(default_font))
    GTEST_SKIP() << default_font << " is missing (Debian package console-data)";
  testing::TempDir dir;
  // One row more than fits in one image at 16 pixels a row.
  const std::int64_t rows = png_height_limit / 16 + 1;
  std::string art;
  for (std::int64_t i = 0; i < rows; ++i) art += "\x1b[44m \x1b[0mrow\r\n";
  dir.write("tall.ans", art);
  dir.write("tall.png", "the picture of before");

  const auto refused = run_renderer(dir.path(), "-o tall.png tall.ans");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(
      refused.err,
      "glimvora-render: tall.png: the picture would be 65536 pixels tall, more than the 65535 image viewers "
      "can be relied on to show; --split writes it as several images, --screen the last screen only\n");
  EXPECT_EQ(testing::read_file(dir.file("tall.png")), "the picture of before");
  EXPECT_EQ(testing::names_in(dir.path()), (std::vector<std::string>{"tall.ans", "tall.png"}));

  const auto split = run_renderer(dir.path(), "--split -o tall.png tall.ans");
  ASSERT_EQ(split.status, 0) << split.err;
  EXPECT_EQ(testing::names_in(dir.path()),
            (std::vector<std::string>{"tall-1.png", "tall-2.png", "tall.ans", "tall.png"}));
  const testing::Image first = read_png(dir.file("tall-1.png"));
  const testing::Image second = read_png(dir.file("tall-2.png"));
  EXPECT_EQ(first.height, 65520);
  EXPECT_EQ(second.height, 16);
  // Rows in order across the parts: the last row of the first image and
  // the only row of the second both begin with a blank on blue.
  EXPECT_EQ(first.at(4, 65520 - 8), rgb_of(1));
  EXPECT_EQ(second.at(4, 8), rgb_of(1));
}

TEST(PngParts, NamesNumberedWithTheDigitsOfTheCount) {
  EXPECT_EQ(Outputs::part_name("a.png", 1, 1), "a.png");
  EXPECT_EQ(Outputs::part_name("a.png", 2, 12), "a-02.png");
  EXPECT_EQ(Outputs::part_name("dir.x/picture", 3, 3), "dir.x/picture-3");
  EXPECT_EQ(Outputs::part_name(".png", 1, 2), ".png-1");
}

}  // namespace
}  // namespace glimvora::render
