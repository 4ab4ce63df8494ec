/*
 * Opens a file or standard input, makes sure it can seek, and finds where the art ends before any
 * of it is rendered. The constructor measures from the starting position and looks for SAUCE in
 * the tail, which leaves the file position at the end, so rewind must come before the first read.
 * A failure in rewind throws; one in read_input comes back as a negative errno.
 */
#include "render/input.hpp"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "render/render_error.hpp"

namespace glimvora::render {

namespace {

// Copies the rest of `from` into an unnamed temporary file; 0 or an errno.
int spool(std::FILE* from, std::FILE*& to) {
  to = std::tmpfile();
  if (!to) return errno;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), from);
    if (n > 0 && std::fwrite(buffer.data(), 1, n, to) != n) return errno ? errno : EIO;
    // A short read means the end or an error; the bytes that did come are already written.
    if (n < buffer.size()) {
      if (std::ferror(from)) return errno ? errno : EIO;
      break;
    }
  }
  return std::fflush(to) == 0 ? 0 : errno;
}

}  // namespace

Input::Input(const std::string& path, Platform& platform)
    : name_(path.empty() ? "standard input" : shown_name(path, platform)) {
  if (path.empty()) {
    file_ = stdin;
  } else {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw RenderError(name_ + ": is a directory");
    owned_.reset(std::fopen(path.c_str(), "rb"));
    if (!owned_) throw RenderError(system_reason("cannot open " + name_, errno));
    file_ = owned_.get();
  }
  // Standard input may stand anywhere in its file: the art starts there. A
  // file that cannot seek (a pipe, a terminal, a device) is read once, into
  // a temporary file.
  errno = 0;
  start_ = std::ftell(file_);
  if (start_ < 0 || std::fseek(file_, 0, SEEK_END) != 0) {
    std::FILE* copy = nullptr;
    const int error = spool(file_, copy);
    // Ownership is taken before the error is looked at, so the temporary file is closed even when
    // read_failed throws.
    owned_.reset(copy);
    file_ = copy;
    start_ = 0;
    if (error != 0) read_failed(error);
    if (std::fseek(file_, 0, SEEK_END) != 0) read_failed(errno);
  }
  const long end = std::ftell(file_);
  if (end < start_) read_failed(errno != 0 ? errno : EIO);
  size_ = static_cast<std::uint64_t>(end - start_);

  // At most size_ bytes, so the tail never reaches back past start_ into what precedes the art.
  std::vector<std::uint8_t> tail(size_ < sauce_block_limit ? static_cast<std::size_t>(size_)
                                                           : sauce_block_limit);
  if (std::fseek(file_, end - static_cast<long>(tail.size()), SEEK_SET) != 0 ||
      std::fread(tail.data(), 1, tail.size(), file_) != tail.size())
    read_failed(std::ferror(file_) ? errno : EIO);
  sauce_ = find_sauce(tail, size_);
  art_size_ = sauce_.sauce ? sauce_.sauce->block_start : size_;
}

void Input::rewind() {
  if (std::fseek(file_, start_, SEEK_SET) != 0) read_failed(errno);
  // A leftover error flag would make read_input report a later empty read as a failure.
  std::clearerr(file_);
  read_ = 0;
}

long Input::read_input(std::uint8_t* buffer, std::size_t capacity) {
  // With 5000 bytes of art and a capacity of 4096, full reads bring 4096 bytes, then 904, then 0
  // for the end.
  const std::uint64_t left = art_size_ - read_;
  const std::size_t want = left < capacity ? static_cast<std::size_t>(left) : capacity;
  if (want == 0) return 0;
  const std::size_t count = std::fread(buffer, 1, want, file_);
  if (count == 0 && std::ferror(file_)) return -(errno != 0 ? errno : EIO);
  read_ += count;
  return static_cast<long>(count);
}

void Input::read_failed(int error) const { throw RenderError(system_reason("cannot read " + name_, error)); }

}  // namespace glimvora::render
