#pragma once
#include <cstddef>

namespace glimvora::vt {

// Where the display's bytes go: standard output, or memory in tests.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // All of it, or throws OutputLost.
  virtual void write(const char* data, std::size_t size) = 0;
};

}  // namespace glimvora::vt
