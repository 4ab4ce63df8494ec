/*
 * Builds a report line in a buffer without a NUL; its length says what is written.
 */
#include "dos/report_line.hpp"

#include "dos/dos_calls.hpp"

namespace glimvora::dos {

ReportLine& ReportLine::operator<<(const char* text) {
  for (; *text && length_ < capacity; ++text) text_[length_++] = *text;
  return *this;
}

ReportLine& ReportLine::operator<<(unsigned number) {
  char digits[10];
  int n = 0;
  // Digits come lowest first, 105 as 5, 0, 1, and are copied backwards; 0 still gives one digit.
  do {
    digits[n++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (n > 0 && length_ < capacity) text_[length_++] = digits[--n];
  return *this;
}

void ReportLine::write() const {
  calls::write(calls::standard_output, text_, static_cast<std::size_t>(length_));
  calls::write(calls::standard_output, "\r\n", 2);
}

}  // namespace glimvora::dos
