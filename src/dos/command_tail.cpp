/*
 * Splits the command tail into NUL-ended words in one pass over a copy of its own.
 */
#include "dos/command_tail.hpp"

namespace glimvora::dos {

namespace {
constexpr bool separator(std::uint8_t b) { return b <= 32; }
}  // namespace

CommandTail::CommandTail(const std::uint8_t* tail, int length) {
  if (length > max_length) length = max_length;
  if (length < 0) length = 0;
  bool in_word = false;
  for (int i = 0; i < length; ++i) {
    const std::uint8_t b = tail[i];
    if (separator(b)) {
      text_[i] = '\0';
      in_word = false;
      continue;
    }
    text_[i] = static_cast<char>(b);
    // 127 bytes that alternate word and separator start 64 words, exactly the size of words_.
    if (!in_word) words_[count_++] = &text_[i];
    in_word = true;
  }
  text_[length] = '\0';
}

}  // namespace glimvora::dos
