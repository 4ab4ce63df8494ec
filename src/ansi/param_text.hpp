#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace glimvora::ansi {

// The parameter characters of one sequence, kept as text until a command
// takes them off the front. At most 255 characters; an append beyond that
// is dropped. Taking off the front moves a start index, nothing is copied.
class ParamText {
 public:
  static constexpr int capacity = 255;

  bool empty() const { return begin_ == end_; }
  int size() const { return end_ - begin_; }
  std::string_view view() const { return {chars_.data() + begin_, static_cast<std::size_t>(end_ - begin_)}; }

  // Characters are appended only while no command has taken any off, so the
  // text always starts at the front of the buffer then.
  void append(char c) {
    if (end_ < capacity) chars_[end_++] = c;
  }
  // The same as append for each of `n` characters.
  void append(const char* text, int n) {
    if (n > capacity - end_) n = capacity - end_;
    for (int i = 0; i < n; ++i) chars_[end_ + i] = text[i];
    end_ = static_cast<std::uint8_t>(end_ + n);
  }
  void clear() { begin_ = end_ = 0; }
  void assign(std::string_view text);

 private:
  friend std::int16_t next_param(ParamText& text);
  std::array<char, capacity> chars_{};
  std::uint8_t begin_ = 0;
  std::uint8_t end_ = 0;
};

struct Conversion {
  std::uint32_t value;
  int stop;  // 0 when every character was used, else the 1-based place it stopped
};

// Decimal conversion of a text of digits and ';' with 32-bit arithmetic:
// value*10 wraps, and a digit whose addition carries past 2^32 stops it.
Conversion text_to_integer(std::string_view text);

// Takes the first parameter, and the character ending it, off the front of
// `text`; its value reduced to 16 bits and read as signed. Empty gives 0.
//
// The field ends where the conversion of the whole text stops: at the first
// non-digit, or at a digit that carries past 32 bits. Converting the field
// alone gives exactly what the digits before that place came to, so one scan
// does both ("5;10" gives 5 and leaves "10").
inline std::int16_t next_param(ParamText& text) {
  const char* const start = text.chars_.data() + text.begin_;
  const char* const end = text.chars_.data() + text.end_;
  const char* p = start;
  std::uint32_t value = 0;
  for (; p < end; ++p) {
    const auto digit = static_cast<std::uint32_t>(static_cast<unsigned char>(*p) - '0');
    if (digit > 9) break;
    const std::uint32_t times_ten = value * 10u;  // wraps modulo 2^32
    if (times_ten + digit < times_ten) break;      // carry past 2^32
    value = times_ten + digit;
  }
  if (p == end) {
    text.clear();
  } else {
    text.begin_ = static_cast<std::uint8_t>(text.begin_ + (p - start) + 1);
  }
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

}  // namespace glimvora::ansi
