#pragma once
// What the DOS test tools share: their words from the command tail, and
// numbers written in hexadecimal.
#include <cstdint>
#include <span>

#include "dos/command_tail.hpp"

extern "C" const std::uint8_t glimvora_command_tail[128];

namespace glimvora::dos::tools {

inline std::span<const char* const> arguments() {
  static CommandTail tail(glimvora_command_tail + 1, glimvora_command_tail[0]);
  return tail.arguments();
}

// False unless the whole word is hexadecimal digits.
inline bool parse_hex(const char* word, std::uint16_t& value) {
  value = 0;
  if (!*word) return false;
  for (; *word; ++word) {
    const char c = *word;
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return false;
    value = static_cast<std::uint16_t>(value << 4 | digit);
  }
  return true;
}

}  // namespace glimvora::dos::tools
