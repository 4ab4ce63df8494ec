#pragma once

namespace glimvora::console {

// The PC keyboard's scan codes that read_key gives after a 0 for keys
// without a character.
inline constexpr int key_up = 72, key_down = 80, key_left = 75, key_right = 77;
inline constexpr int key_home = 71, key_end = 79, key_page_up = 73, key_page_down = 81;
inline constexpr int key_insert = 82, key_delete = 83, key_back_tab = 15;
inline constexpr int key_f1 = 59, key_f11 = 133, key_f12 = 134;  // F2-F10 follow F1

}  // namespace glimvora::console
