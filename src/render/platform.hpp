#pragma once
#include <cstdio>

namespace glimvora::render {

// What the renderer needs of the system beyond the standard library.
class Platform {
 public:
  virtual ~Platform() = default;
  virtual bool is_terminal(std::FILE* stream) = 0;
  // A temporary file that a signal ending the program must not leave behind,
  // from its creation until forget_temporary (renamed or removed).
  virtual void remove_on_signal(const char* path) = 0;
  virtual void forget_temporary(const char* path) = 0;
};

}  // namespace glimvora::render
