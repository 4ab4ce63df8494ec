#pragma once
#include <optional>

#include "front/environment.hpp"

namespace glimvora::posix {

using front::FileIdentity;
using front::FileKind;

// The environment on a POSIX system. A named file is opened through a
// descriptor of the directory that holds it (openat), and that descriptor
// is kept: the check and the deletion later (fstatat, unlinkat) act in
// that very directory, whatever was renamed on the path meanwhile.
class PosixEnvironment final : public front::Environment {
 public:
  PosixEnvironment() = default;
  PosixEnvironment(const PosixEnvironment&) = delete;
  PosixEnvironment& operator=(const PosixEnvironment&) = delete;
  ~PosixEnvironment() override;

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
  int fd_ = -1;
  int directory_fd_ = -1;  // where the named file was found
  const char* leaf_ = "";  // its name there: the last part of the name, in place
  bool standard_input_ = false;
  bool regular_ = false;
  std::optional<bool> utf8_;
};

}  // namespace glimvora::posix
