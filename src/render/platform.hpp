#pragma once
#include <cstdio>
#include <string>

namespace glimvora::render {

// What the renderer needs of the system beyond the standard library.
class Platform {
 public:
  virtual ~Platform() = default;
  virtual bool is_terminal(std::FILE* stream) = 0;
  // Whether lines on standard error are read as UTF-8 (the locale's).
  virtual bool text_is_utf8() = 0;
  // A temporary file that a signal ending the program must not leave behind,
  // from its creation until forget_temporary (renamed or removed).
  virtual void remove_on_signal(const char* path) = 0;
  virtual void forget_temporary(const char* path) = 0;
};

// A file's name as it may stand in a message line: its control bytes as
// "?" (see front::write_printable_name).
std::string shown_name(const std::string& path, Platform& platform);

}  // namespace glimvora::render
