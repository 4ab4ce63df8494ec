#pragma once
#include "vt/output_sink.hpp"

namespace glimvora::posix {

using vt::OutputSink;

// Writes all of `data` to `fd`, waiting out interruptions and a full
// non-blocking descriptor; false when the descriptor fails (a closed pipe,
// a hang-up, a closed stream).
bool write_whole(int fd, const char* data, std::size_t size);

// Writes to a file descriptor (standard output), waiting out interruptions
// and a full non-blocking descriptor. A failure (a closed pipe, a hung-up
// terminal) throws OutputLost once; after it everything is dropped.
class FdWriter final : public OutputSink {
 public:
  explicit FdWriter(int fd) : fd_(fd) {}
  void write(const char* data, std::size_t size) override;
  bool lost() const { return lost_; }

 private:
  int fd_;
  bool lost_ = false;
};

}  // namespace glimvora::posix
