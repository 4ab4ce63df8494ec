#pragma once
#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glimvora::bench {

// glibc's CP437 to UTF-8 conversion, in memory: the yardstick for how fast
// a byte of art can become terminal text at all.
class Cp437ToUtf8 {
 public:
  Cp437ToUtf8();  // throws std::runtime_error when the conversion is missing
  ~Cp437ToUtf8();
  Cp437ToUtf8(const Cp437ToUtf8&) = delete;
  Cp437ToUtf8& operator=(const Cp437ToUtf8&) = delete;

  // Converts all of `bytes` into `out`, which grows to fit once and is then
  // reused; returns the size of the conversion.
  std::size_t convert(const std::uint8_t* bytes, std::size_t size, std::vector<char>& out);

 private:
  iconv_t cd_;
};

}  // namespace glimvora::bench
