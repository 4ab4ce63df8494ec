#pragma once
#include "front/environment.hpp"

namespace glimvora::posix {

using front::FileIdentity;
using front::FileKind;

// The environment on a POSIX system: open(2), read(2), fstat(2) and
// unlink(2) on the names as given.
class PosixEnvironment final : public front::Environment {
 public:
  PosixEnvironment() = default;
  PosixEnvironment(const PosixEnvironment&) = delete;
  PosixEnvironment& operator=(const PosixEnvironment&) = delete;
  ~PosixEnvironment() override;

  int open_input(const std::string& name) override;
  int input_identity(FileIdentity& identity) override;
  bool input_ready() override;
  long read_input(std::uint8_t* buffer, std::size_t capacity) override;
  int close_input() override;
  int identify(const std::string& name, FileIdentity& identity) override;
  int delete_file(const std::string& name) override;

 private:
  int fd_ = -1;
  bool standard_input_ = false;
  bool regular_ = false;
};

}  // namespace glimvora::posix
