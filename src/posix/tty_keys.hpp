#pragma once
#include <csignal>

#include "console/key_source.hpp"
#include "vt/key_decoder.hpp"

namespace glimvora::posix {

using console::KeySource;
using vt::KeyDecoder;

// Keys from the terminal's device (opened by the caller, already in
// non-canonical mode), and the news that the screen must be shown again: a
// flag that signal handlers set on a resize or a resume (and the program
// when the terminal's echo moved the picture), with a byte written to a
// wake-up descriptor that ends the wait for a key. At the end of the
// keyboard (no device, end of file, an error) every read returns
// no_keyboard at once.
class TtyKeys final : public KeySource {
 public:
  // How long after an Esc the rest of a sequence may take to arrive.
  static constexpr int escape_pause_ms = 50;

  // `wake_fd` -1 and `repaint_flag` null: no such news.
  TtyKeys(int tty_fd, int wake_fd, volatile std::sig_atomic_t* repaint_flag, int pause_ms = escape_pause_ms)
      : fd_(tty_fd), wake_fd_(wake_fd), pause_ms_(pause_ms), repaint_flag_(repaint_flag) {}

  int read_key() override;
  bool take_repaint() override;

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
  volatile std::sig_atomic_t* repaint_flag_;
  KeyDecoder decoder_;
  int translated_ = 0;  // bytes still to come that were typed before the key mode
  bool ended_ = false;
};

}  // namespace glimvora::posix
