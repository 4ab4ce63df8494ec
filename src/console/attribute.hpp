#pragma once
#include <cstdint>

namespace glimvora::console {

// One byte of colour in the PC text-mode layout: bits 0-2 foreground,
// bit 3 intensity, bits 4-6 background, bit 7 blink.
using Attribute = std::uint8_t;

constexpr Attribute foreground_of(Attribute a) { return a & 0x0F; }
constexpr Attribute background_of(Attribute a) { return (a >> 4) & 0x07; }
constexpr bool blinks(Attribute a) { return (a & 0x80) != 0; }

// The colour rules, written once for the console's colour operations and
// for the interpreter's colour codes.

// Foreground and intensity become `colour` (0-15), blink is cleared and the
// background stays: what set_foreground does.
constexpr Attribute with_foreground(Attribute a, std::uint8_t colour) {
  return static_cast<Attribute>((a & 0x70) | colour);
}
// Only the three-bit foreground colour changes.
constexpr Attribute with_foreground_colour(Attribute a, std::uint8_t colour) {
  return static_cast<Attribute>((a & 0xF8) | (colour & 0x07));
}
// Only the low three bits of `colour` count; foreground, intensity and
// blink stay.
constexpr Attribute with_background(Attribute a, std::uint8_t colour) {
  return static_cast<Attribute>((a & 0x8F) | ((colour & 0x07) << 4));
}
constexpr Attribute with_intensity(Attribute a, bool on) {
  return static_cast<Attribute>(on ? a | 0x08 : a & 0xF7);
}
constexpr Attribute with_blink(Attribute a, bool on) {
  return static_cast<Attribute>(on ? a | 0x80 : a & 0x7F);
}

}  // namespace glimvora::console
