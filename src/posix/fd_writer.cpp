/*
 * Pushes bytes out to a descriptor until all are taken, and turns the first failure into an
 * exception.
 */
#include "posix/fd_writer.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/output_lost.hpp"

namespace glimvora::posix {

bool write_whole(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, -1);
      continue;
    }
    // A write that takes 0 bytes also counts as failure, so the loop cannot spin.
    return false;
  }
  return true;
}

void FdWriter::write(const char* data, std::size_t size) {
  if (lost_ || write_whole(fd_, data, size)) return;
  // Set before the throw, so later calls return quietly.
  lost_ = true;
  throw console::OutputLost{"standard output went away"};
}

}  // namespace glimvora::posix
