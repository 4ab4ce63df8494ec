#pragma once

namespace glimvora::vt {

// The decimal digits of a number >= 0, for the numbers of VT sequences;
// returns the end. Async-signal-safe: the restoring bytes are composed with
// it in a signal handler.
inline char* put_decimal(char* out, int n) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

}  // namespace glimvora::vt
