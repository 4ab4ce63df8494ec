/*
 * Ends the gathered line, sends it to standard error and empties the buffer for the next.
 */
#include "posix/standard_error_line.hpp"

#include <unistd.h>

#include "posix/fd_writer.hpp"

namespace glimvora::posix {

void StandardErrorLine::end() {
  line_.push_back('\n');
  write_whole(STDERR_FILENO, line_.data(), line_.size());
  line_.clear();
}

}  // namespace glimvora::posix
