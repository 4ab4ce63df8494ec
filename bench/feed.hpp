#pragma once
#include "ansi/interpreter.hpp"
#include "console/console.hpp"
#include "front/input_source.hpp"
#include "front/stream_input.hpp"
#include "inputs.hpp"

namespace glimvora::bench {

// The viewer's read loop over bytes in memory: the interpreter and the
// display see the input in the same blocks and calls as in a real run; at
// the end everything is shown, as before the wait for Enter.
inline void feed_in_blocks(ansi::Interpreter& interpreter, console::Console& console, const Bytes& bytes) {
  front::MemoryInput input(bytes.data(), bytes.size());
  front::stream_input(input, interpreter, console);
  console.present(true);
}

}  // namespace glimvora::bench
