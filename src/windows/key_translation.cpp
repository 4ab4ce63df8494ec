/*
 * Translates one console key event into the codes the program reads. key_codes() goes by the
 * character first; only a press without one is passed to gives_nothing() and then to
 * pc_scan_code(). No state is kept between calls.
 */
#include "windows/key_translation.hpp"

#include "console/scan_codes.hpp"

namespace glimvora::windows {

namespace {

// Virtual-key codes, as the console reports them.
enum : std::uint16_t {
  vk_shift = 0x10,
  vk_control = 0x11,
  vk_menu = 0x12,
  vk_pause = 0x13,
  vk_capital = 0x14,
  vk_prior = 0x21,
  vk_next = 0x22,
  vk_end = 0x23,
  vk_home = 0x24,
  vk_left = 0x25,
  vk_up = 0x26,
  vk_right = 0x27,
  vk_down = 0x28,
  vk_insert = 0x2D,
  vk_delete = 0x2E,
  vk_lwin = 0x5B,
  vk_rwin = 0x5C,
  vk_apps = 0x5D,
  vk_f1 = 0x70,
  vk_f10 = 0x79,
  vk_f11 = 0x7A,
  vk_f12 = 0x7B,
  vk_numlock = 0x90,
  vk_scroll = 0x91,
  vk_lshift = 0xA0,
  vk_rmenu = 0xA5,
};

// The closing range takes in the separate left and right codes of shift, control and alt.
bool gives_nothing(std::uint16_t vk) {
  return vk == vk_shift || vk == vk_control || vk == vk_menu || vk == vk_pause || vk == vk_capital ||
         vk == vk_lwin || vk == vk_rwin || vk == vk_apps || vk == vk_numlock || vk == vk_scroll ||
         (vk >= vk_lshift && vk <= vk_rmenu);
}

int pc_scan_code(const KeyPress& press) {
  using namespace console;
  switch (press.virtual_key) {
    case vk_up: return key_up;
    case vk_down: return key_down;
    case vk_left: return key_left;
    case vk_right: return key_right;
    case vk_home: return key_home;
    case vk_end: return key_end;
    case vk_prior: return key_page_up;
    case vk_next: return key_page_down;
    case vk_insert: return key_insert;
    case vk_delete: return key_delete;
    case vk_f11: return key_f11;
    case vk_f12: return key_f12;
    default: break;
  }
  // The codes for F1 to F10 are consecutive, so virtual key 0x72 gives key_f1 + 2. F11 and F12 do
  // not continue that run and have their own cases above.
  if (press.virtual_key >= vk_f1 && press.virtual_key <= vk_f10) {
    return key_f1 + (press.virtual_key - vk_f1);
  }
  return press.scan_code;
}

}  // namespace

KeyCodes key_codes(const KeyPress& press) {
  KeyCodes out;
  if (!press.down) return out;
  if (press.character != 0) {
    out.codes[out.count++] = press.character;
  } else if (!gives_nothing(press.virtual_key)) {
    // The leading 0 marks the next code as a scan code, so Up gives 0 and then key_up. This is the
    // longest result and fills codes exactly.
    out.codes[out.count++] = 0;
    out.codes[out.count++] = static_cast<std::uint8_t>(pc_scan_code(press));
  }
  return out;
}

}  // namespace glimvora::windows
