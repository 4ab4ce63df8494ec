#pragma once
#include <cstdint>

#include "console/attribute.hpp"

namespace glimvora::console {

// What bit 7 of an attribute shows as. The PC text screen blinks by default;
// art drawn for iCE colours takes it as the background's intensity instead
// (16 background colours, no blink), as the Windows console shows it.
enum class BitSeven : std::uint8_t { Blink, BrightBackground };

// The colour numbers (0-15) a cell is drawn in, and whether it blinks.
struct ShownColours {
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool blink = false;
  friend bool operator==(ShownColours, ShownColours) = default;
};

constexpr ShownColours shown_colours(Attribute a, BitSeven bit_seven) {
  if (bit_seven == BitSeven::BrightBackground)
    return {foreground_of(a), static_cast<std::uint8_t>(a >> 4), false};
  return {foreground_of(a), background_of(a), blinks(a)};
}

}  // namespace glimvora::console
