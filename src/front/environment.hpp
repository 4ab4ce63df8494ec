#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

#include "front/input_source.hpp"

namespace glimvora::front {

enum class FileKind : std::uint8_t { Regular, Directory, Other, Link };

// What a name or an open file is: its kind, and the device and inode that
// tell one file from another.
struct FileIdentity {
  FileKind kind = FileKind::Other;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool same_file(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

// All the run needs of the system besides the console: the input (read
// through InputSource), the file to delete, and how the error lines are
// read. Kept behind one interface so the whole run can be tested with a
// fake. Failures are the system's error numbers; 0 means success.
class Environment : public InputSource {
 public:
  // Opens the named file for reading only, never creating it; an empty name
  // selects standard input. `name` is a C string, one of the run's
  // arguments as given, used whole (never cut): it can go to the system
  // without a copy, and it stays valid for the whole run. Where the file
  // was found (its directory) is kept for the deletion, however the path to
  // it changes later.
  virtual int open_input(const char* name) = 0;
  // What the open input is.
  virtual int input_identity(FileIdentity& identity) = 0;
  // The open input is the keyboard's own terminal, however it was named: it
  // is then read as the terminal gives it, line by line.
  virtual bool input_is_keyboard() = 0;
  virtual int close_input() = 0;

  // The name that was opened, as it stands now in the directory where the
  // file was found, not followed if it is a symbolic link. The deletion
  // comes right after this check, in the same directory.
  virtual int identify_opened_name(FileIdentity& identity) = 0;
  virtual int delete_opened_name() = 0;

  // The error lines are read as UTF-8 (else in a character set of its own,
  // where bytes 0x80-0x9F may be controls).
  virtual bool text_is_utf8() = 0;
  // The system's own words for an error number this environment returned
  // ("Input/output error" for EIO on POSIX), for the error lines; valid
  // until the next call.
  virtual std::string_view error_text(int error) = 0;
};

}  // namespace glimvora::front
