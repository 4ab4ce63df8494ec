#include "front/stream_input.hpp"

namespace glimvora::front {

namespace {

// Where the first byte 26 of the block stands, or `size` without one. A
// full block, nearly always without one, is looked at in a single pass
// with no early exit, which an optimising compiler turns into a few wide
// compares (eight of 16 bytes on x86-64); only a block that holds a byte
// 26 is searched byte by byte.
std::size_t end_of_file_at(const std::uint8_t* block, std::size_t size) {
  if (size == block_size) {
    std::uint8_t seen = 0;
    for (std::size_t i = 0; i < block_size; ++i) seen |= block[i] == end_of_file ? 0xFF : 0;
    if (seen == 0) return size;
  }
  std::size_t at = 0;
  while (at < size && block[at] != end_of_file) ++at;
  return at;
}

}  // namespace

int stream_input(InputSource& input, ansi::Interpreter& interpreter, console::Console& console) {
  std::uint8_t block[block_size];
  for (;;) {
    // Whatever arrived so far is shown before the program sits waiting.
    if (!input.input_ready()) console.present(true);
    const long count = input.read_input(block, block_size);
    if (count < 0) return static_cast<int>(-count);
    if (count == 0) return 0;
    const auto size = static_cast<std::size_t>(count);
    const std::size_t used = end_of_file_at(block, size);
    interpreter.feed(block, used);
    console.present(false);
    if (used < size) return 0;
  }
}

}  // namespace glimvora::front
