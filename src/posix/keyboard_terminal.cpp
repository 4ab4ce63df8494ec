#include "posix/keyboard_terminal.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace glimvora::posix {

bool is_keyboard_terminal(int fd) {
  if (fd < 0 || isatty(fd) != 1) return false;
#ifdef TIOCGDEV
  // /dev/tty is a device of its own; TIOCGDEV tells which terminal a
  // descriptor reaches, through it or by the terminal's own name.
  const int keyboard = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (keyboard < 0) return false;
  unsigned int device = 0, keyboard_device = 0;
  const bool same = ioctl(fd, TIOCGDEV, &device) == 0 && ioctl(keyboard, TIOCGDEV, &keyboard_device) == 0 &&
                    device == keyboard_device;
  ::close(keyboard);
  return same;
#else
  // Where the system cannot say which terminal /dev/tty stands for: the
  // terminal that this session is controlled by.
  return tcgetsid(fd) == getsid(0);
#endif
}

}  // namespace glimvora::posix
