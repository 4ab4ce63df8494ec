#include "posix/posix_environment.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "posix/keyboard_terminal.hpp"
#include "posix/terminal_environment.hpp"

namespace glimvora::posix {

namespace {

FileIdentity identity_of(const struct stat& st) {
  FileIdentity identity;
  identity.kind = S_ISREG(st.st_mode)   ? FileKind::Regular
                  : S_ISDIR(st.st_mode) ? FileKind::Directory
                  : S_ISLNK(st.st_mode) ? FileKind::Link
                                        : FileKind::Other;
  identity.device = static_cast<std::uint64_t>(st.st_dev);
  identity.inode = static_cast<std::uint64_t>(st.st_ino);
  return identity;
}

// A directory is only searched, never read: one the user may search but not
// list still serves.
#if defined(O_PATH)
constexpr int directory_flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int directory_flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// A terminal named as the file must not become the controlling one.
constexpr int input_flags = O_RDONLY | O_NOCTTY | O_CLOEXEC;

// Opens `leaf` in the directory for reading; without touching its access
// time where the system lets this user (the file's owner) do so.
int open_leaf(int directory_fd, const char* leaf) {
#if defined(O_NOATIME)
  const int fd = ::openat(directory_fd, leaf, input_flags | O_NOATIME);
  if (fd >= 0 || errno != EPERM) return fd;
#endif
  return ::openat(directory_fd, leaf, input_flags);
}

}  // namespace

PosixEnvironment::~PosixEnvironment() {
  if (fd_ >= 0 && !standard_input_) ::close(fd_);
  if (directory_fd_ >= 0) ::close(directory_fd_);
}

int PosixEnvironment::open_input(const char* name) {
  if (*name == '\0') {
    fd_ = STDIN_FILENO;
    standard_input_ = true;
  } else {
    // The directory is the name up to its last slash ("." without one); the
    // rest is the file in it, used where it stands in the name. A name
    // ending in a slash names a directory itself: "." within it.
    const char* slash = std::strrchr(name, '/');
    leaf_ = slash ? slash + 1 : name;
    if (*leaf_ == '\0') leaf_ = ".";
    // The directory's own name needs its end marked: the one copy.
    const std::string directory = slash ? std::string(name, slash + 1) : std::string(".");
    directory_fd_ = ::open(directory.c_str(), directory_flags);
    if (directory_fd_ < 0) return errno;
    fd_ = open_leaf(directory_fd_, leaf_);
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

bool PosixEnvironment::input_is_keyboard() { return is_keyboard_terminal(fd_); }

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
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // A descriptor left non-blocking (by the shell, say) has nothing yet:
      // wait for it, as a blocking read would.
      pollfd p{fd_, POLLIN, 0};
      ::poll(&p, 1, -1);
      continue;
    }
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

int PosixEnvironment::identify_opened_name(FileIdentity& identity) {
  if (directory_fd_ < 0) return EBADF;
  struct stat st {};
  if (::fstatat(directory_fd_, leaf_, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  identity = identity_of(st);
  return 0;
}

int PosixEnvironment::delete_opened_name() {
  if (directory_fd_ < 0) return EBADF;
  return ::unlinkat(directory_fd_, leaf_, 0) == 0 ? 0 : errno;
}

std::string_view PosixEnvironment::error_text(int error) { return std::strerror(error); }

bool PosixEnvironment::text_is_utf8() {
  // The lines are read in the locale's character set, as the picture is
  // drawn in it: UTF-8 exactly when the display's glyphs are.
  if (!utf8_) {
    const vt::GlyphTable locale = glyphs_for_charset(locale_codeset());
    const vt::GlyphTable utf8 = vt::utf8_glyphs();
    utf8_ = std::memcmp(locale.data(), utf8.data(), sizeof locale) == 0;
  }
  return *utf8_;
}

}  // namespace glimvora::posix
