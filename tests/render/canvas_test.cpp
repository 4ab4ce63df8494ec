// The canvas: the rows that scrolled out, in order and as they left, then
// the final screen, without trailing rows that show nothing.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "ansi/interpreter.hpp"
#include "console/history_display.hpp"
#include "render/canvas.hpp"
#include "render_support.hpp"
#include "support/scripted_keys.hpp"

namespace glimvora::render {
namespace {

// Keeps every row it takes, in order.
class RowHistory final : public console::RowSink {
 public:
  void take_row(std::span<const console::Cell> cells) override {
    width_ = cells.size();
    cells_.insert(cells_.end(), cells.begin(), cells.end());
  }
  std::size_t rows() const { return width_ == 0 ? 0 : cells_.size() / width_; }
  std::span<const console::Cell> row(std::size_t i) const { return {cells_.data() + i * width_, width_}; }

 private:
  std::vector<console::Cell> cells_;
  std::size_t width_ = 0;
};

using console::BitSeven;
using console::Cell;
using testing::canvas_of;
using testing::text_of;

TEST(HistoryDisplay, KeepsEachRowAsItLeftTheWindow) {
  RowHistory history;
  console::HistoryDisplay display(history);
  glimvora::testing::ScriptedKeys keys;
  console::Console console({}, display, keys);
  ansi::Interpreter interpreter(console);
  // Row 1 is drawn, changed, and only then scrolled out; row 2 leaves blue.
  const std::string bytes = "first\rFIRST\r\n\x1b[44msecond" + std::string(25, '\n');
  interpreter.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  ASSERT_EQ(history.rows(), 2u);
  EXPECT_EQ(display.rows_left(), 2);
  EXPECT_EQ(history.row(0)[0], (Cell{'F', 0x07}));
  EXPECT_EQ(history.row(0)[4], (Cell{'T', 0x07}));
  EXPECT_EQ(history.row(1)[0], (Cell{'s', 0x17}));
  EXPECT_EQ(history.row(1)[79], (Cell{' ', 0x07}));  // never written: as at start
  EXPECT_EQ(history.row(0).size(), 80u);
}

TEST(Canvas, ScrolledRowsInOrderThenTheFinalScreen) {
  const auto rows = testing::canvas_of_file(testing::fixture("tall_40_rows.ans"));
  // 40 numbered rows and "last": rows 1-16 left the window, the screen holds
  // 17-40 and "last".
  ASSERT_EQ(rows.size(), 41u);
  for (int i = 0; i < 40; ++i) {
    const std::string expected = std::string("row ") + (i < 9 ? "0" : "") + std::to_string(i + 1);
    EXPECT_EQ(text_of(rows[i]), expected) << "canvas row " << i;
  }
  EXPECT_EQ(text_of(rows[40]), "last");
  EXPECT_EQ(rows[0][0].attr, 0x0A);  // as it was when it left: bright green
}

TEST(Canvas, RowsAtTheEndThatShowNothingAreLeftOff) {
  struct Case {
    const char* what;
    std::string bytes;
    CanvasOptions options;
    std::size_t rows;
  } cases[] = {
      {"three rows of text", "a\r\nb\r\nc\r\n", {}, 3},
      {"a clear in 07h draws nothing", "\x1b[2Jlogo", {}, 1},
      {"a clear in blue fills the screen", "\x1b[44m\x1b[2Jlogo", {}, 25},
      {"a blank row between rows stays", "a\r\n\r\nb", {}, 3},
      {"blanks in bright white on black show nothing", "a\r\n\x1b[1;37m   \x1b[0m", {}, 1},
      {"NUL and FFh are blanks too", std::string("a\r\n\0\xFF", 5), {}, 1},
      {"bit 7 as blink: a blinking blank shows nothing", "a\r\n\x1b[5m \x1b[0m", {}, 1},
      {"bit 7 as a bright background: dark grey shows",
       "a\r\n\x1b[5m \x1b[0m",
       {false, BitSeven::BrightBackground},
       2},
      {"an empty file: one blank row", "", {}, 1},
      {"back into the rows that scrolled out", "top" + std::string(30, '\n') + "\x1b[2J", {}, 1},
      {"--screen: all 25 rows, whatever they show", "a", {true, BitSeven::Blink}, 25},
      {"--screen: the scrolled-out rows are not in it",
       "top" + std::string(30, '\n') + "\rbottom",
       {true, BitSeven::Blink},
       25},
  };
  for (const auto& c : cases) {
    const auto rows = canvas_of(c.bytes, c.options);
    EXPECT_EQ(rows.size(), c.rows) << c.what;
    for (const auto& r : rows) EXPECT_EQ(r.size(), 80u) << c.what;
  }
  // What scrolled out and what stayed in screen mode: the last screen only.
  const auto screen = canvas_of("top" + std::string(30, '\n') + "\rbottom", {true, BitSeven::Blink});
  EXPECT_EQ(text_of(screen[24]), "bottom");
  for (const auto& r : screen) EXPECT_NE(text_of(r), "top");
}

TEST(Canvas, HeldBackRowsGoOutExactlyAsTheyWere) {
  // The blank row between a and b is blank in 1Fh's foreground (bright white
  // on black, since only the foreground of code 37 is set): it shows
  // nothing, and goes out with its attribute.
  const auto rows = canvas_of("a\r\n\x1b[1;37m  \x1b[0m\r\nb");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][0], (Cell{' ', 0x0F}));
  EXPECT_EQ(rows[1][2], (Cell{' ', 0x07}));
  EXPECT_EQ(text_of(rows[2]), "b");
}

TEST(Canvas, ReadingEndsAtTheFirstByte26AndBeforeASauceBlock) {
  // With no byte 26 in front of it, the record is still not art.
  const auto no_stop = canvas_of("art" + testing::SauceFields{}.record());
  ASSERT_EQ(no_stop.size(), 1u);
  EXPECT_EQ(text_of(no_stop[0]), "art");
  const auto stop =
      canvas_of(std::string("before\x1a"
                            "after\r\nmore",
                            18));
  ASSERT_EQ(stop.size(), 1u);
  EXPECT_EQ(text_of(stop[0]), "before");
}

}  // namespace
}  // namespace glimvora::render
