/*
 * Settles the standard descriptors and SIGPIPE, before other opens can take a closed stream's
 * number.
 */
#include "posix/standard_streams.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace glimvora::posix {

void hold_closed_standard_streams() {
  // Upwards, so that fd is the lowest free number: with 0 and 2 closed, 0 is filled first and
  // open() then returns 2.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open(2) returns the lowest free number: this one.
    const int held = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
}

void ignore_broken_pipes() { ::signal(SIGPIPE, SIG_IGN); }

}  // namespace glimvora::posix
