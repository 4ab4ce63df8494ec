#include "front/stream_input.hpp"

#include <bit>

#include "ansi/byte_words.hpp"

namespace glimvora::front {

namespace {

// Where the first byte 26 of the block stands, or `size` without one;
// eight bytes at a time, with no C library to call.
std::size_t end_of_file_at(const std::uint8_t* block, std::size_t size) {
  using namespace ansi::byte_words;
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    if (const std::uint64_t found = bytes_equal(load8(block + at), end_of_file))
      return at + static_cast<std::size_t>(std::countr_zero(found) >> 3);
  }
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
