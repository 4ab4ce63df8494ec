#pragma once
#include <cstddef>
#include <cstring>
#include <string_view>

namespace glimvora::front {

// A text of at most 255 bytes, as the program's messages are built: what is
// appended beyond the 255th byte is dropped.
class ShortText {
 public:
  static constexpr std::size_t capacity = 255;

  ShortText& append(std::string_view text) {
    const std::size_t room = capacity - size_;
    const std::size_t n = text.size() < room ? text.size() : room;
    if (n != 0) std::memcpy(bytes_ + size_, text.data(), n);
    size_ += n;
    return *this;
  }
  std::string_view view() const { return {bytes_, size_}; }

 private:
  char bytes_[capacity];
  std::size_t size_ = 0;
};

}  // namespace glimvora::front
