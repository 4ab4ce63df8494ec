#pragma once
#include <cstddef>
#include <cstdint>

#include "ansi/interpreter.hpp"
#include "console/console.hpp"
#include "front/input_source.hpp"

namespace glimvora::front {

// The input is read in blocks of this many bytes.
inline constexpr std::size_t block_size = 128;
// Ctrl-Z: the input ends at its first one, which is not handed on.
inline constexpr std::uint8_t end_of_file = 26;

// The streaming loop of every build: reads `input` in blocks of block_size
// bytes and hands each byte, in order, to the interpreter, up to the end of
// the input or its first byte 26; no read is made after that byte, and the
// bytes behind it in its block are never used. After each block the
// console's display may mirror it (present without flush); before a read
// that could block, what arrived so far is shown (present with flush). The
// last block is left to the caller's next flush (the wait for Enter).
// Returns 0, or the error number of a failed read.
int stream_input(InputSource& input, ansi::Interpreter& interpreter, console::Console& console);

}  // namespace glimvora::front
