#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ansi/arithmetic.hpp"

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
  // Takes `n` characters off the front, all of them when there are fewer.
  void drop_front(std::size_t n) {
    if (n >= static_cast<std::size_t>(size())) {
      clear();
    } else {
      begin_ = static_cast<std::uint8_t>(begin_ + n);
    }
  }

 private:
  std::array<char, capacity> chars_{};
  std::uint8_t begin_ = 0;
  std::uint8_t end_ = 0;
};

// A parameter's value: the conversion's value reduced to 16 bits and read
// as signed, so 65535 gives -1.
constexpr std::int16_t parameter_value(std::uint32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

// How far the decimal conversion of a text gets: the digits it takes from
// the front and what they come to. The field that next_param takes off is
// these digits and the character the conversion stopped at ("5;10" gives 5
// and the ';'; the ten digits of 2^32 give the first nine and the tenth).
// It stops at the first character that is not a digit, or at a digit the
// build's arithmetic stops at; value*10 wraps modulo 2^32.
struct DigitRun {
  std::uint32_t value;
  std::size_t taken;
  bool accepted;  // the digits count as their number; when not, they are worth 0
  constexpr std::int16_t parameter() const { return accepted ? parameter_value(value) : 0; }
};
template <class Arithmetic>
constexpr DigitRun scan_digits(std::string_view text) {
  std::uint32_t value = 0;
  const char* p = text.data();
  const char* const end = p + text.size();
  // No arithmetic stops at any of the first nine digits (they stay below
  // 10^9), so only a longer run asks it.
  static_assert(!Arithmetic::stops_at(99'999'999, 9) && Arithmetic::accepts(999'999'999));
  const char* const nine = text.size() > 9 ? p + 9 : end;
  for (; p != nine; ++p) {
    const auto digit = static_cast<std::uint32_t>(static_cast<unsigned char>(*p) - '0');
    if (digit > 9) return {value, static_cast<std::size_t>(p - text.data()), true};
    value = value * 10u + digit;
  }
  for (; p != end; ++p) {
    const auto digit = static_cast<std::uint32_t>(static_cast<unsigned char>(*p) - '0');
    if (digit > 9 || Arithmetic::stops_at(value, digit)) break;
    value = value * 10u + digit;
  }
  return {value, static_cast<std::size_t>(p - text.data()), Arithmetic::accepts(value)};
}

// Takes the first parameter, and the character ending it, off the front of
// `text`. Empty gives 0.
template <class Arithmetic>
std::int16_t next_param(ParamText& text) {
  const DigitRun field = scan_digits<Arithmetic>(text.view());
  text.drop_front(field.taken + 1);
  return field.parameter();
}

}  // namespace glimvora::ansi
