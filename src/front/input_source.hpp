#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace glimvora::front {

// Where the read loop takes the file's bytes from: the environment's open
// input in a run, bytes in memory in the benchmarks and checks.
class InputSource {
 public:
  virtual ~InputSource() = default;

  // False when a read of the input could block now: the screen is brought
  // up to date before such a read.
  virtual bool input_ready() = 0;
  // Up to `capacity` bytes: the count read, 0 at the end of the input, or
  // minus the system's error number. Waits for input that is not there yet.
  virtual long read_input(std::uint8_t* buffer, std::size_t capacity) = 0;
};

// Bytes in memory as the input, handed out as a file gives them.
class MemoryInput final : public InputSource {
 public:
  MemoryInput(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  bool input_ready() override { return true; }
  long read_input(std::uint8_t* buffer, std::size_t capacity) override {
    const std::size_t n = capacity < size_ - at_ ? capacity : size_ - at_;
    if (n != 0) std::memcpy(buffer, bytes_ + at_, n);
    at_ += n;
    return static_cast<long>(n);
  }

 private:
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace glimvora::front
