#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace glimvora::render {

// A bar on standard error while a long file renders: bytes and rows done.
// Drawn only when the stream is a terminal, first after a short while (a
// file done before then shows nothing) and then a few times a second; wiped
// at the end.
class Progress {
 public:
  // Disabled: nothing is ever written.
  Progress(std::FILE* stream, bool enabled) : stream_(stream), enabled_(enabled) {}

  // The work ahead, in bytes fed to the interpreter.
  void begin(std::uint64_t total_bytes);
  void advance(std::uint64_t bytes, std::int64_t rows) {
    done_ += bytes;
    if (enabled_ && ++calls_ % check_every == 0) maybe_draw(rows);
  }
  void end();

 private:
  using Clock = std::chrono::steady_clock;
  // Blocks of 128 bytes between looks at the clock: well under a per cent
  // of the work of the fastest format, often enough for the slowest (a
  // block of art can be a hundred rows of a scaled PNG).
  static constexpr int check_every = 8;
  static constexpr std::chrono::milliseconds first_after{300};
  static constexpr std::chrono::milliseconds redraw_after{100};

  void maybe_draw(std::int64_t rows);

  std::FILE* stream_;
  bool enabled_;
  bool drawn_ = false;
  std::uint64_t total_ = 0;
  std::uint64_t done_ = 0;
  std::uint64_t calls_ = 0;
  Clock::time_point next_draw_{};
};

}  // namespace glimvora::render
