/*
 * Carries out the viewer's file requests through the DOS calls and passes DOS's error numbers on,
 * with 0 for success. Opening settles the name, handle and kind that the later calls use: reading
 * and closing go by the handle, identifying and deleting by the name again. Only the pointer to
 * the name is kept, so the caller's string must outlive the last of these calls.
 */
#include "dos/dos_environment.hpp"

namespace glimvora::dos {

namespace {
using namespace std::string_view_literals;

// What the name is now: a directory, a file, or an error (file not found).
int kind_of_name(const char* name, front::FileKind& kind) {
  std::uint16_t attributes = 0;
  // A failed query leaves `kind` as it was.
  if (const std::uint16_t error = calls::file_attributes(name, attributes)) return error;
  kind = (attributes & calls::directory_attribute) ? front::FileKind::Directory : front::FileKind::Regular;
  return 0;
}
}  // namespace

int DosEnvironment::open_input(const char* name) {
  name_ = name;
  if (name[0] == '\0') {
    handle_ = calls::standard_input;
  } else {
    // A failed query is not reported here, since the open below gives its own error. A directory
    // does not set open_, so there is no handle to close.
    if (kind_of_name(name, kind_) == 0 && kind_ == front::FileKind::Directory) return 0;
    if (const std::uint16_t error = calls::open_read_only(name, handle_)) return error;
    open_ = true;
  }
  std::uint16_t information = 0;
  // A handle that DOS gives no information on counts as Other.
  const bool disk_file =
      calls::device_information(handle_, information) == 0 && (information & calls::character_device) == 0;
  kind_ = disk_file ? front::FileKind::Regular : front::FileKind::Other;
  return 0;
}

int DosEnvironment::input_identity(front::FileIdentity& identity) {
  identity = {kind_, 0, 0};
  return 0;
}

long DosEnvironment::read_input(std::uint8_t* buffer, std::size_t capacity) {
  std::uint16_t count = 0;
  // Errors come back negative to keep them apart from byte counts: error 5 becomes -5.
  if (const std::uint16_t error = calls::read(handle_, buffer, static_cast<std::uint16_t>(capacity), count))
    return -static_cast<long>(error);
  return count;
}

int DosEnvironment::close_input() {
  if (!open_) return 0;
  // Cleared before the close, so a second call returns 0 and does not close the handle twice.
  open_ = false;
  return calls::close(handle_);
}

int DosEnvironment::identify_opened_name(front::FileIdentity& identity) {
  identity = {front::FileKind::Other, 0, 0};
  return kind_of_name(name_, identity.kind);
}

int DosEnvironment::delete_opened_name() { return calls::delete_file(name_); }

std::string_view DosEnvironment::error_text(int error) {
  switch (error) {
    case 2: return "file not found"sv;
    case 3: return "path not found"sv;
    case 4: return "too many open files"sv;
    case 5: return "access denied"sv;
    case 6: return "invalid handle"sv;
    case 15: return "invalid drive"sv;
    case 19: return "disk write-protected"sv;
    case 21: return "drive not ready"sv;
    case 23: return "data error"sv;
    case 29: return "write fault"sv;
    case 30: return "read fault"sv;
    case 31: return "general failure"sv;
    case 32: return "sharing violation"sv;
    default: text_ = {}; return text_.append("DOS error "sv).append(front::Decimal(error).view()).view();
  }
}

}  // namespace glimvora::dos
