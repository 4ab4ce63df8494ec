#pragma once
#include <string_view>

#include "dos/dos_calls.hpp"
#include "front/decimal.hpp"
#include "front/environment.hpp"
#include "front/short_text.hpp"

namespace glimvora::dos {

// The run's files through DOS. The input is a named file opened for reading
// only in the compatibility sharing mode, or standard input for an empty
// name; a directory is not opened but reported as one. A disk file is
// Regular, a device (CON, NUL, a serial line) Other.
//
// DOS runs one program at a time, so nothing can change the file while the
// viewer waits for Enter: the name checked before the deletion is the same
// file if it is still a file, and DOS has no number that would tell two
// files apart. The deletion is DOS's own, by the name as it was opened.
class DosEnvironment final : public front::Environment {
 public:
  int open_input(const char* name) override;
  int input_identity(front::FileIdentity& identity) override;
  // DOS reads its keyboard as a file itself, a line at a time with echo.
  bool input_is_keyboard() override { return false; }
  // A device may wait for its next byte: show what there is first.
  bool input_ready() override { return kind_ != front::FileKind::Other; }
  long read_input(std::uint8_t* buffer, std::size_t capacity) override;
  int close_input() override;

  int identify_opened_name(front::FileIdentity& identity) override;
  int delete_opened_name() override;

  // Names are in the PC's code page, not UTF-8.
  bool text_is_utf8() override { return false; }
  std::string_view error_text(int error) override;

 private:
  const char* name_ = "";
  calls::Handle handle_ = calls::standard_input;
  bool open_ = false;  // a handle of the run's own, closed at the end of the input
  front::FileKind kind_ = front::FileKind::Other;
  front::ShortText text_;  // the words for an error without a name of its own
};

}  // namespace glimvora::dos
