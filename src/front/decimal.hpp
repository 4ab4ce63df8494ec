#pragma once
#include <cstddef>
#include <limits>
#include <string_view>

namespace glimvora::front {

// The decimal digits of a number (a minus sign before a negative one), in a
// buffer of their own: for the error lines, where there is no C library to
// format with.
class Decimal {
 public:
  explicit Decimal(long value) {
    // The magnitude in unsigned arithmetic, so the most negative value too.
    unsigned long rest =
        value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
      text_[--start_] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    if (value < 0) text_[--start_] = '-';
  }
  std::string_view view() const { return {text_ + start_, sizeof text_ - start_}; }

 private:
  static constexpr std::size_t capacity = std::numeric_limits<unsigned long>::digits10 + 2;
  char text_[capacity];
  std::size_t start_ = capacity;
};

}  // namespace glimvora::front
