#pragma once

namespace glimvora::posix {

// True when the descriptor is a terminal, and the very terminal the keys
// come from (the controlling terminal, /dev/tty), however it was reached:
// through /dev/tty, /dev/stdin, or the terminal's own name. The devices are
// compared, not the names or the nodes.
bool is_keyboard_terminal(int fd);

}  // namespace glimvora::posix
