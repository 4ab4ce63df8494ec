#pragma once
#include <string_view>

namespace glimvora::front {

// Where the run's one error line goes, supplied by the platform (standard
// error on POSIX and Windows, standard output on DOS). The line arrives in
// pieces, in order, and then end(): the platform adds its own line end and
// sends the line. A line that cannot be written is dropped; the exit status
// stays the one the run earned.
class ErrorLine {
 public:
  virtual ~ErrorLine() = default;

  // The next piece of the line; never a line end.
  virtual void write(std::string_view piece) = 0;
  // The line is complete.
  virtual void end() = 0;
};

}  // namespace glimvora::front
