#pragma once
#include <cstddef>
#include <cstdint>

struct VTerm;
struct VTermScreen;

namespace glimvora::bench {

// libvterm as a second yardstick: an 80 x 25 terminal with its screen layer
// and the screen callbacks on, the way an embedding terminal uses it. It is
// fed the UTF-8 form of the art in 4 KB chunks, as a pty would hand it over.
class VtermPeer {
 public:
  static constexpr std::size_t chunk = 4096;

  VtermPeer();
  ~VtermPeer();
  VtermPeer(const VtermPeer&) = delete;
  VtermPeer& operator=(const VtermPeer&) = delete;

  void feed(const char* utf8, std::size_t size);

  // What the callbacks saw, so the work cannot be skipped.
  std::uint64_t events() const { return events_; }
  void count_event() { ++events_; }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  std::uint64_t events_ = 0;
};

}  // namespace glimvora::bench
