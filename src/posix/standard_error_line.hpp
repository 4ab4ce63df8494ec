#pragma once
#include <string>
#include <string_view>

#include "front/error_line.hpp"

namespace glimvora::posix {

// The error line on standard error: its pieces are gathered, and the whole
// line goes out at its end in one write, so it is never torn apart by
// other output. A line that cannot be written (a closed pipe, a closed
// stream) is dropped.
class StandardErrorLine final : public front::ErrorLine {
 public:
  void write(std::string_view piece) override { line_.append(piece); }
  void end() override;

 private:
  std::string line_;
};

}  // namespace glimvora::posix
