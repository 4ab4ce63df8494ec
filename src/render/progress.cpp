/*
 * Draws a progress bar at timed intervals by rewriting one terminal line, and erases it at the end
 * if it was ever drawn.
 */
#include "render/progress.hpp"

namespace glimvora::render {

void Progress::begin(std::uint64_t total_bytes) {
  total_ = total_bytes;
  done_ = 0;
  if (enabled_) next_draw_ = Clock::now() + first_after;
}

void Progress::maybe_draw(std::int64_t rows) {
  const Clock::time_point now = Clock::now();
  if (now < next_draw_) return;
  next_draw_ = now + redraw_after;
  constexpr int width = 30;
  // A total of 0 shows as 0 % instead of dividing by zero. Half done gives 0.5 * 30, so 15 marks.
  const double share = total_ > 0 ? static_cast<double>(done_) / static_cast<double>(total_) : 0.0;
  const int filled = static_cast<int>(share * width);
  char bar[width + 1];
  for (int i = 0; i < width; ++i) bar[i] = i < filled ? '#' : '.';
  bar[width] = 0;
  // CR and erase to the line's end: the bar is redrawn in place.
  std::fprintf(stream_, "\r[%s] %3d%%  %.1f of %.1f MB, %lld rows\x1b[K", bar, static_cast<int>(share * 100),
               static_cast<double>(done_) / 1e6, static_cast<double>(total_) / 1e6,
               static_cast<long long>(rows));
  std::fflush(stream_);
  drawn_ = true;
}

void Progress::end() {
  // If no bar appeared, the stream gets no escape codes.
  if (!drawn_) return;
  std::fputs("\r\x1b[K", stream_);
  std::fflush(stream_);
  drawn_ = false;
}

}  // namespace glimvora::render
