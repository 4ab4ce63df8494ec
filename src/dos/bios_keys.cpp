#include "dos/bios_keys.hpp"

#include "dos/keyboard_break.hpp"

namespace glimvora::dos {

int BiosKeys::read_key() {
  act_on_break(pc_);
  if (scan_code_due_ >= 0) {
    const int scan = scan_code_due_;
    scan_code_due_ = -1;
    return scan;
  }
  const std::uint16_t key = pc_.wait_for_key();
  // The BIOS puts an empty key into the queue on Ctrl-Break, which ends the wait.
  act_on_break(pc_);
  const int character = key & 0xFF;
  const int scan = key >> 8;
  // The enhanced keyboard functions give E0h for the grey keys; an E0h
  // without a scan code is the character 224 typed on the keypad.
  if (character == 0 || (character == 0xE0 && scan != 0)) {
    scan_code_due_ = scan;
    return 0;
  }
  return character;
}

}  // namespace glimvora::dos
