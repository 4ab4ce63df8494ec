#include "posix/tty_keys.hpp"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace glimvora::posix {

namespace {
long now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}
}  // namespace

bool TtyKeys::read_some(int timeout_ms) {
  pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  const nfds_t count = wake_fd_ >= 0 ? 2 : 1;
  const int n = ::poll(fds, count, timeout_ms);
  if (n < 0) {
    if (errno != EINTR) ended_ = true;
    return true;
  }
  if (n == 0) return false;
  if (count == 2 && (fds[1].revents & POLLIN)) {
    // The flag tells what the wake-up was for.
    char drain[64];
    while (::read(wake_fd_, drain, sizeof drain) > 0) {
    }
  }
  if (fds[0].revents & POLLNVAL) {
    ended_ = true;
  } else if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    // One byte at a time: what is typed beyond the key the program waits
    // for stays in the terminal, for whoever reads it next (the shell).
    std::uint8_t byte = 0;
    const ssize_t got = ::read(fd_, &byte, 1);
    if (got > 0) {
      if (translated_ > 0) {
        --translated_;
        if (byte == '\n') byte = '\r';
      }
      decoder_.feed(byte);
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      ended_ = true;
    }
  }
  return true;
}

int TtyKeys::read_key() {
  for (;;) {
    if (decoder_.has_key()) return decoder_.take_key();
    if (repaint_flag_ != nullptr && *repaint_flag_ != 0) return repaint_due;
    if (ended_ || fd_ < 0) return no_keyboard;
    const bool waiting_on_sequence = decoder_.in_sequence();
    if (!read_some(waiting_on_sequence ? pause_ms_ : -1) && waiting_on_sequence) decoder_.pause();
  }
}

bool TtyKeys::take_repaint() {
  if (repaint_flag_ == nullptr || *repaint_flag_ == 0) return false;
  // A signal between the look and this store asks for the repaint about
  // to be done anyway: the size is measured after it.
  *repaint_flag_ = 0;
  return true;
}

TtyKeys::CursorAnswer TtyKeys::await_cursor_answer(int timeout_ms) {
  CursorAnswer answer;
  if (fd_ < 0) return answer;
  const long deadline = now_ms() + timeout_ms;
  for (;;) {
    if (decoder_.take_cursor_report(answer.row, answer.column)) answer.report = true;
    if (decoder_.take_device_attributes()) {
      answer.complete = true;
      return answer;
    }
    const long left = deadline - now_ms();
    if (left <= 0 || ended_) return answer;
    read_some(static_cast<int>(left));
  }
}

}  // namespace glimvora::posix
