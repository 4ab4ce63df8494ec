#include "ansi/param_text.hpp"

namespace glimvora::ansi {

void ParamText::assign(std::string_view text) {
  clear();
  for (char c : text) append(c);
}

Conversion text_to_integer(std::string_view text) {
  if (text.empty()) return {0, 1};
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const int place = static_cast<int>(i) + 1;
    if (c < '0' || c > '9') return {0, place};
    const std::uint32_t times_ten = value * 10u;  // wraps modulo 2^32
    const std::uint32_t digit = static_cast<std::uint32_t>(c - '0');
    if (times_ten + digit < times_ten) return {0, place};  // carry past 2^32
    value = times_ten + digit;
  }
  return {value, 0};
}

}  // namespace glimvora::ansi
