#include "posix/posix_environment.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace glimvora::posix {

namespace {
FileIdentity identity_of(const struct stat& st) {
  FileIdentity identity;
  identity.kind = S_ISREG(st.st_mode)   ? FileKind::Regular
                  : S_ISDIR(st.st_mode) ? FileKind::Directory
                                        : FileKind::Other;
  identity.device = static_cast<std::uint64_t>(st.st_dev);
  identity.inode = static_cast<std::uint64_t>(st.st_ino);
  return identity;
}
}  // namespace

PosixEnvironment::~PosixEnvironment() {
  if (fd_ >= 0 && !standard_input_) ::close(fd_);
}

int PosixEnvironment::open_input(const std::string& name) {
  if (name.empty()) {
    fd_ = STDIN_FILENO;
    standard_input_ = true;
  } else {
    // A terminal named as the file must not become the controlling one.
    fd_ = ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return errno;
  }
  struct stat st {};
  regular_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
  return 0;
}

int PosixEnvironment::input_identity(FileIdentity& identity) {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return errno;
  identity = identity_of(st);
  return 0;
}

bool PosixEnvironment::input_ready() {
  if (regular_) return true;
  pollfd p{fd_, POLLIN, 0};
  // An error or a hang-up makes the read return at once as well.
  return ::poll(&p, 1, 0) > 0;
}

long PosixEnvironment::read_input(std::uint8_t* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, capacity);
    if (n >= 0) return static_cast<long>(n);
    if (errno != EINTR) return -static_cast<long>(errno);
  }
}

int PosixEnvironment::close_input() {
  if (fd_ < 0) return 0;
  int error = 0;
  if (standard_input_) {
    // Standard input stays a valid descriptor (on /dev/null), so nothing
    // opened later takes its number; the writer of a pipe sees it closed.
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, STDIN_FILENO);
      ::close(null);
    }
  } else if (::close(fd_) != 0 && errno != EINTR) {
    error = errno;
  }
  fd_ = -1;
  return error;
}

int PosixEnvironment::identify(const std::string& name, FileIdentity& identity) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0) return errno;
  // The name may be a link to the file; unlink then removes the link.
  if (S_ISLNK(st.st_mode) && ::stat(name.c_str(), &st) != 0) return errno;
  identity = identity_of(st);
  return 0;
}

int PosixEnvironment::delete_file(const std::string& name) {
  return ::unlink(name.c_str()) == 0 ? 0 : errno;
}

}  // namespace glimvora::posix
