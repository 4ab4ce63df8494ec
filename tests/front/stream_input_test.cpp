/*
 * Passes scripted reads through stream_input and compares the first row, the attribute and the
 * column with a second Screen that is fed the expected bytes directly. The recorded capacities
 * show how many reads were made and how much each asked for.
 */
#include "front/stream_input.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "support/screen.hpp"

namespace glimvora::front {
namespace {

// An input that gives what a pipe or a device gives: each read returns the
// next of its pieces (fewer bytes than asked), or an error.
class PiecewiseInput final : public InputSource {
 public:
  // A nonzero error takes precedence over the bytes and is returned negated, as read_input reports
  // failures.
  struct Piece {
    std::string bytes;
    int error = 0;
  };
  explicit PiecewiseInput(std::vector<Piece> pieces) : pieces_(std::move(pieces)) {}
  bool input_ready() override { return true; }
  long read_input(std::uint8_t* buffer, std::size_t capacity) override {
    // Recorded before the outcome is known, so the read that finds the end and the one that fails
    // count too.
    capacities.push_back(capacity);
    if (next_ == pieces_.size()) return 0;
    const Piece& piece = pieces_[next_++];
    if (piece.error != 0) return -piece.error;
    // The piece is copied whole whatever the capacity, so pieces must not exceed block_size.
    std::memcpy(buffer, piece.bytes.data(), piece.bytes.size());
    return static_cast<long>(piece.bytes.size());
  }
  std::vector<std::size_t> capacities;

 private:
  std::vector<Piece> pieces_;
  std::size_t next_ = 0;
};

// The first case splits one colour sequence over two reads, so the interpreter's state must
// survive between them; its fourth read finds the end.
TEST(StreamInput, FeedsEachReadAsItComesUpToTheFirstByte26) {
  struct {
    const char* what;
    std::vector<PiecewiseInput::Piece> pieces;
    std::string fed;
    int result;
    std::size_t reads;
  } cases[] = {
      {"short reads", {{"ab"}, {"\x1b[1"}, {";31mc"}}, "ab\x1b[1;31mc", 0, 4},
      {"a byte 26 in a short read", {{"ab"}, {"c\032d"}, {"never read"}}, "abc", 0, 2},
      {"a byte 26 alone", {{"ab"}, {"\032"}, {"never read"}}, "ab", 0, 2},
      {"an error after two reads", {{"ab"}, {"cd"}, {"", EIO}, {"never read"}}, "abcd", EIO, 3},
      {"an error at once", {{"", EISDIR}}, "", EISDIR, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PiecewiseInput input(c.pieces);
    testing::Screen screen;
    EXPECT_EQ(stream_input(input, screen.ansi, screen.console), c.result);
    EXPECT_EQ(input.capacities, std::vector<std::size_t>(c.reads, block_size));
    testing::Screen expected;
    expected.feed(c.fed);
    for (int col = 0; col < 80; ++col)
      ASSERT_EQ(screen.console.cell(col, 0), expected.console.cell(col, 0)) << col;
    EXPECT_EQ(screen.console.attr(), expected.console.attr());
    EXPECT_EQ(screen.x(), expected.x());
  }
}

}  // namespace
}  // namespace glimvora::front
