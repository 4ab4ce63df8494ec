#pragma once
#include <cstdint>

#include "dos/dos_calls.hpp"

namespace glimvora::dos {

// The input of a run, through DOS: a named file opened for reading only in
// the compatibility sharing mode, or standard input for an empty name.
// Errors are DOS's error numbers, 0 for success.
class DosInput {
 public:
  enum class Kind : std::uint8_t { DiskFile, Directory, Device };

  // A directory is not opened: it is reported as one.
  std::uint16_t open(const char* name);
  Kind kind() const { return kind_; }
  std::uint16_t read(std::uint8_t* buffer, std::uint16_t capacity, std::uint16_t& count);
  // Standard input is left open: it is the program's, not the run's.
  std::uint16_t close();

 private:
  calls::Handle handle_ = calls::standard_input;
  Kind kind_ = Kind::Device;
};

// DOS's words for the errors the program can meet; null for others.
const char* dos_error_text(std::uint16_t error);

}  // namespace glimvora::dos
