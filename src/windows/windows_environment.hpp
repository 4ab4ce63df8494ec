#pragma once
#include <windows.h>

#include "front/environment.hpp"

namespace glimvora::windows {

using front::FileIdentity;
using front::FileKind;

// The environment on Windows. The file is opened for reading, shared with
// other processes for reading and writing. A file's identity is its volume
// serial number and file index. Failures are the system's error numbers
// (GetLastError), with the system's text for them.
//
// The deletion is bound to what was checked: identify() opens the name
// itself (a symbolic link is not followed) for deletion and keeps that
// handle, and delete_file() deletes through it, so the file checked is the
// file deleted, whatever is renamed in between.
class WindowsEnvironment final : public front::Environment {
 public:
  WindowsEnvironment() = default;
  WindowsEnvironment(const WindowsEnvironment&) = delete;
  WindowsEnvironment& operator=(const WindowsEnvironment&) = delete;
  ~WindowsEnvironment() override;

  int open_input(const std::string& name) override;
  int input_identity(FileIdentity& identity) override;
  bool input_ready() override;
  long read_input(std::uint8_t* buffer, std::size_t capacity) override;
  int close_input() override;
  int identify(const std::string& name, FileIdentity& identity) override;
  int delete_file(const std::string& name) override;
  std::string error_text(int error) override;

 private:
  void forget_deletion_candidate();

  HANDLE input_ = nullptr;  // null: none open
  bool standard_input_ = false;
  HANDLE candidate_ = nullptr;  // opened by identify() for deletion
  std::string candidate_name_;
};

}  // namespace glimvora::windows
