#pragma once
#include "front/error_line.hpp"

namespace glimvora::dos {

// The run's error line on standard output, as DOS programs report, ended
// with CR LF; whatever DOS cannot write is dropped.
class StandardOutputLine final : public front::ErrorLine {
 public:
  void write(std::string_view piece) override;
  void end() override;
};

}  // namespace glimvora::dos
