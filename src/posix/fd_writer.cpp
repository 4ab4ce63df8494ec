#include "posix/fd_writer.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/output_lost.hpp"

namespace glimvora::posix {

void FdWriter::write(const char* data, std::size_t size) {
  while (size > 0 && !lost_) {
    const ssize_t n = ::write(fd_, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, -1);
      continue;
    }
    lost_ = true;
    throw console::OutputLost{"standard output went away"};
  }
}

}  // namespace glimvora::posix
