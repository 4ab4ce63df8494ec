#pragma once
#include <functional>

#include "console/key_source.hpp"
#include "vt/key_decoder.hpp"

namespace glimvora::posix {

using console::KeySource;
using vt::KeyDecoder;

// Keys from the terminal's device (opened by the caller, already in
// non-canonical mode). The wait also watches a wake-up descriptor, written
// by signal handlers, and runs `on_wake` when it fires, so a resize or a
// resume repaints while the program waits for a key. At the end of the
// keyboard (no device, end of file, an error) every read returns
// no_keyboard at once.
class TtyKeys final : public KeySource {
 public:
  // How long after an Esc the rest of a sequence may take to arrive.
  static constexpr int escape_pause_ms = 50;

  TtyKeys(int tty_fd, int wake_fd, std::function<void()> on_wake, int pause_ms = escape_pause_ms)
      : fd_(tty_fd), wake_fd_(wake_fd), pause_ms_(pause_ms), on_wake_(std::move(on_wake)) {}

  int read_key() override;

  // The next `count` bytes were typed before the key mode was set, and the
  // terminal translated them by its line settings: an LF there was Enter.
  void typed_before_key_mode(int count) { translated_ = count; }

  // What the terminal answered to a cursor position query sent together
  // with a primary device attributes query.
  struct CursorAnswer {
    bool report = false;  // the cursor's place came, 1-based:
    int row = 0;
    int column = 0;
    bool complete = false;  // the attributes came too: nothing more is on its way
  };
  // Reads until the attributes came or the time is up; keys typed
  // meanwhile are kept for read_key.
  CursorAnswer await_cursor_answer(int timeout_ms);

 private:
  // Waits up to timeout_ms (-1: for ever) and decodes what came; false on timeout.
  bool read_some(int timeout_ms);

  int fd_;
  int wake_fd_;
  int pause_ms_;
  std::function<void()> on_wake_;
  KeyDecoder decoder_;
  int translated_ = 0;  // bytes still to come that were typed before the key mode
  bool ended_ = false;
};

}  // namespace glimvora::posix
