#pragma once
#include <windows.h>

#include <string>

#include "front/environment.hpp"

namespace glimvora::windows {

using front::FileIdentity;
using front::FileKind;

// The environment on Windows. The file is opened for reading, shared with
// other processes for reading and writing. A file's identity is its volume
// serial number and file index. Failures are the system's error numbers
// (GetLastError), with the system's text for them.
//
// The deletion is bound to the check: identify_opened_name() opens the name
// itself (a symbolic link is not followed) for deletion and keeps that
// handle, and delete_opened_name() deletes through it, so the file checked
// is the file deleted, whatever is renamed in between.
class WindowsEnvironment final : public front::Environment {
 public:
  WindowsEnvironment() = default;
  WindowsEnvironment(const WindowsEnvironment&) = delete;
  WindowsEnvironment& operator=(const WindowsEnvironment&) = delete;
  ~WindowsEnvironment() override;

  int open_input(const char* name) override;
  int input_identity(FileIdentity& identity) override;
  bool input_is_keyboard() override;
  bool input_ready() override;
  long read_input(std::uint8_t* buffer, std::size_t capacity) override;
  int close_input() override;
  int identify_opened_name(FileIdentity& identity) override;
  int delete_opened_name() override;
  bool text_is_utf8() override;
  std::string_view error_text(int error) override;

 private:
  void forget_deletion_candidate();

  HANDLE input_ = nullptr;  // null: none open
  bool standard_input_ = false;
  std::wstring name_;           // the name opened, for the check and the deletion
  HANDLE candidate_ = nullptr;  // the name opened again by identify_opened_name()
  std::string error_text_;      // the last error_text()
};

}  // namespace glimvora::windows
