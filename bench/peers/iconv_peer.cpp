/*
 * Wraps one iconv descriptor for the object's lifetime and converts a whole input in a single
 * call, turning failures into exceptions.
 */
#include "peers/iconv_peer.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace glimvora::bench {

Cp437ToUtf8::Cp437ToUtf8() : cd_(iconv_open("UTF-8", "CP437")) {
  if (cd_ == reinterpret_cast<iconv_t>(-1))
    throw std::runtime_error(std::string("iconv_open CP437 to UTF-8: ") + std::strerror(errno));
}

Cp437ToUtf8::~Cp437ToUtf8() { iconv_close(cd_); }

std::size_t Cp437ToUtf8::convert(const std::uint8_t* bytes, std::size_t size, std::vector<char>& out) {
  // No CP437 character needs more than three bytes of UTF-8.
  if (out.size() < 3 * size + 16) out.resize(3 * size + 16);
  // The call with null pointers resets the descriptor, so nothing left by an earlier conversion
  // affects this one.
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
  std::size_t in_left = size;
  char* to = out.data();
  std::size_t out_left = out.size();
  if (iconv(cd_, &in, &in_left, &to, &out_left) == static_cast<std::size_t>(-1))
    throw std::runtime_error(std::string("iconv: ") + std::strerror(errno));
  // The buffer is larger than the text, so callers must go by this count, not out.size().
  return out.size() - out_left;
}

}  // namespace glimvora::bench
