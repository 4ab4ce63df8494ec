#pragma once
#include <cstdint>

namespace glimvora::dos {

// One line of the program's own report (a read error, a file not deleted),
// composed in a fixed buffer and written to standard output with CR LF.
// What does not fit in 255 bytes is dropped.
class ReportLine {
 public:
  static constexpr int capacity = 255;

  ReportLine& operator<<(const char* text);
  ReportLine& operator<<(unsigned number);
  void write() const;

 private:
  char text_[capacity];
  int length_ = 0;
};

}  // namespace glimvora::dos
