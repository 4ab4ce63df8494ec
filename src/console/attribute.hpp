#pragma once
#include <cstdint>

namespace glimvora::console {

// One byte of colour in the PC text-mode layout: bits 0-2 foreground,
// bit 3 intensity, bits 4-6 background, bit 7 blink.
using Attribute = std::uint8_t;

constexpr Attribute foreground_of(Attribute a) { return a & 0x0F; }
constexpr Attribute background_of(Attribute a) { return (a >> 4) & 0x07; }
constexpr bool blinks(Attribute a) { return (a & 0x80) != 0; }

}  // namespace glimvora::console
