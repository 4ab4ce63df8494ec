#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "front/error_line.hpp"

namespace glimvora::windows {

// The error line on standard error, gathered and written whole at its end,
// with the C runtime's line end. A line that cannot be written is dropped.
class StandardErrorLine final : public front::ErrorLine {
 public:
  void write(std::string_view piece) override { line_.append(piece); }
  void end() override {
    line_.push_back('\n');
    std::fwrite(line_.data(), 1, line_.size(), stderr);
    std::fflush(stderr);
    line_.clear();
  }

 private:
  std::string line_;
};

}  // namespace glimvora::windows
