// The encoder's output buffer: pieces of at least the threshold, and the
// headroom a step relies on checked in debug builds.
#include "vt/output_buffer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glimvora::vt {
namespace {

struct Pieces final : OutputSink {
  void write(const char* data, std::size_t size) override { pieces.emplace_back(data, size); }
  std::vector<std::string> pieces;
};

TEST(OutputBuffer, GoesToTheSinkAtTheThresholdOrWhenDrained) {
  Pieces sink;
  OutputBuffer buffer(sink, 8, 16);
  buffer.make_room();
  buffer.append("abcde", 5);
  buffer.make_room();  // below the threshold: kept
  EXPECT_TRUE(sink.pieces.empty());
  // A step composed in place, past the threshold.
  char* out = buffer.room(6);
  for (char c : std::string("fghij")) *out++ = c;
  buffer.advance_to(out);
  EXPECT_TRUE(buffer.over_threshold());
  buffer.make_room();
  buffer.append_repeated('-', 3);
  buffer.drain();
  buffer.drain();  // nothing more
  EXPECT_EQ(sink.pieces, (std::vector<std::string>{"abcdefghij", "---"}));
}

TEST(OutputBuffer, AStepLongerThanTheHeadroomStopsADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "built without assertions (NDEBUG): the sanitizer build, a debug build, checks this";
#else
  Pieces sink;
  OutputBuffer buffer(sink, 8, 16);
  buffer.append("abcdefgh", 8);  // at the threshold, and no make_room before the next step
  EXPECT_DEATH(buffer.room(17), "longer than the room");
  char* out = buffer.room(16);
  EXPECT_DEATH(buffer.advance_to(out + 17), "advance_to");
#endif
}

}  // namespace
}  // namespace glimvora::vt
