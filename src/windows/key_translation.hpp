#pragma once
#include <cstdint>

namespace glimvora::windows {

// One key event of the console input, in the fields the keys are made from.
struct KeyPress {
  bool down = true;
  std::uint8_t character = 0;     // in the console's input code page; 0: none
  std::uint16_t virtual_key = 0;  // the key's virtual-key code
  std::uint8_t scan_code = 0;     // the scan code the console reports
};

// The codes read_key gives for one press (a key held down repeats them): a
// key with a character gives the character (Enter 13); one without gives 0,
// then the PC keyboard's scan code (the console's own where the PC table
// has no entry). Releases, and the shift, control, alt, lock, pause and
// Windows keys, give nothing.
struct KeyCodes {
  std::uint8_t codes[2] = {};
  int count = 0;
};
KeyCodes key_codes(const KeyPress& press);

}  // namespace glimvora::windows
