#pragma once
#include <cstdint>

namespace glimvora::console {

// The code page 437 character of each byte, as the PC text screen shows it,
// as a Unicode code point: the pictures for 0x01-0x1F, the house for 0x7F,
// a blank for 0x00 and for 0xFF (a no-break space there).
char32_t cp437_code_point(std::uint8_t byte);

}  // namespace glimvora::console
