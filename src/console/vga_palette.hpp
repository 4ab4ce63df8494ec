/*
 * Gives the red, green and blue of each colour number from 0 to 15, as a compile-time table
 * indexed by that number. Bits 2, 1 and 0 of the number add 0xAA of red, green and blue, and bit 3
 * adds 0x55 to all three: 12 is 8 + 4, so {0xFF, 0x55, 0x55}. Entry 6 breaks the pattern with its
 * green at 0x55, which makes it brown.
 */
#pragma once
#include <array>
#include <cstdint>

namespace glimvora::console {

// The table fills this by position, so the member order matters.
struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(Rgb, Rgb) = default;
};

// The PC text screen's 16 colours, by colour number.
inline constexpr std::array<Rgb, 16> vga_palette = {{{0x00, 0x00, 0x00},
                                                     {0x00, 0x00, 0xAA},
                                                     {0x00, 0xAA, 0x00},
                                                     {0x00, 0xAA, 0xAA},
                                                     {0xAA, 0x00, 0x00},
                                                     {0xAA, 0x00, 0xAA},
                                                     {0xAA, 0x55, 0x00},
                                                     {0xAA, 0xAA, 0xAA},
                                                     {0x55, 0x55, 0x55},
                                                     {0x55, 0x55, 0xFF},
                                                     {0x55, 0xFF, 0x55},
                                                     {0x55, 0xFF, 0xFF},
                                                     {0xFF, 0x55, 0x55},
                                                     {0xFF, 0x55, 0xFF},
                                                     {0xFF, 0xFF, 0x55},
                                                     {0xFF, 0xFF, 0xFF}}};

}  // namespace glimvora::console
