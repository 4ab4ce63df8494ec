/*
 * Opens, reads and closes the input by a DOS handle and sorts it into a disk file, a directory or
 * a device. open comes first: it settles the handle and the kind that the other methods go by. For
 * a directory a fresh object keeps the handle of standard input, so close has nothing to do.
 */
#include "dos/dos_files.hpp"

namespace glimvora::dos {

std::uint16_t DosInput::open(const char* name) {
  if (name[0] == '\0') {
    handle_ = calls::standard_input;
  } else {
    std::uint16_t attributes = 0;
    // A failed query falls through to the open, which reports its own error.
    if (calls::file_attributes(name, attributes) == 0 && (attributes & calls::directory_attribute)) {
      kind_ = Kind::Directory;
      return 0;
    }
    if (const std::uint16_t error = calls::open_read_only(name, handle_)) return error;
  }
  std::uint16_t information = 0;
  const std::uint16_t error = calls::device_information(handle_, information);
  // If DOS gives no information the input counts as a device, which is never deleted.
  kind_ = error == 0 && (information & calls::character_device) == 0 ? Kind::DiskFile : Kind::Device;
  return 0;
}

std::uint16_t DosInput::read(std::uint8_t* buffer, std::uint16_t capacity, std::uint16_t& count) {
  return calls::read(handle_, buffer, capacity, count);
}

std::uint16_t DosInput::close() {
  if (handle_ == calls::standard_input) return 0;
  return calls::close(handle_);
}

const char* dos_error_text(std::uint16_t error) {
  switch (error) {
    case 2: return "file not found";
    case 3: return "path not found";
    case 4: return "too many open files";
    case 5: return "access denied";
    case 6: return "invalid handle";
    case 15: return "invalid drive";
    case 19: return "disk write-protected";
    case 21: return "drive not ready";
    case 23: return "data error";
    case 29: return "write fault";
    case 30: return "read fault";
    case 31: return "general failure";
    case 32: return "sharing violation";
    default: return nullptr;
  }
}

}  // namespace glimvora::dos
