#pragma once
#include <algorithm>
#include <cstddef>

#include "ansi/interpreter.hpp"
#include "console/console.hpp"
#include "inputs.hpp"

namespace glimvora::bench {

// The viewer's block size: the interpreter and the display see the input
// in the same pieces as in a real run.
constexpr std::size_t block_size = 128;

// The viewer's reading loop with the reads taken out: each block is fed,
// then the display may mirror it; at the end everything is shown.
inline void feed_in_blocks(ansi::Interpreter& interpreter, console::Console& console, const Bytes& bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += block_size) {
    interpreter.feed(bytes.data() + at, std::min(block_size, bytes.size() - at));
    console.present(false);
  }
  console.present(true);
}

}  // namespace glimvora::bench
