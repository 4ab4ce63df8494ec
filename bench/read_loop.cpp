// The floor of the whole-process time: the viewer's reading alone, 128-byte
// reads up to the end or the first byte 26, with nothing done with them. The
// file is opened as the viewer opens it, without access-time updates where
// the system allows it, so the two read the same way.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
int open_input(const char* name) {
#if defined(O_NOATIME)
  const int fd = open(name, O_RDONLY | O_NOATIME);
  if (fd >= 0 || errno != EPERM) return fd;
#endif
  return open(name, O_RDONLY);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  const int fd = open_input(argv[1]);
  if (fd < 0) {
    std::perror(argv[1]);
    return 1;
  }
  unsigned char block[128];
  unsigned long total = 0;
  for (;;) {
    const ssize_t n = read(fd, block, sizeof block);
    if (n < 0) {
      std::perror("read");
      return 1;
    }
    if (n == 0) break;
    const void* stop = std::memchr(block, 26, static_cast<size_t>(n));
    total += static_cast<unsigned long>(n);
    if (stop) break;
  }
  close(fd);
  return total == 0 ? 1 : 0;
}
