#pragma once
#include <cstdint>
#include <span>

namespace glimvora::dos {

// The program's arguments from the command tail that DOS keeps after the
// program's name (in the program segment prefix): at most 127 bytes, words
// separated by runs of the bytes 0 to 32. A double quote is an ordinary
// character, so a name with a blank in it cannot be given. The words are
// kept in place, each ended by a NUL byte, ready for the DOS calls.
class CommandTail {
 public:
  static constexpr int max_length = 127;

  // `length` as DOS gives it; more than max_length counts as max_length.
  CommandTail(const std::uint8_t* tail, int length);
  CommandTail(const CommandTail&) = delete;
  CommandTail& operator=(const CommandTail&) = delete;

  std::span<const char* const> arguments() const { return {words_, static_cast<std::size_t>(count_)}; }

 private:
  char text_[max_length + 1];
  const char* words_[(max_length + 1) / 2];  // a word and a separator each
  int count_ = 0;
};

}  // namespace glimvora::dos
