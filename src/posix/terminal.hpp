#pragma once
#include <memory>

#include "console/console.hpp"

namespace glimvora::posix {

using console::Display;
using console::KeySource;
using console::StartState;

// The POSIX terminal behind the console: the display that mirrors the model
// onto standard output, the keyboard on /dev/tty, and the terminal's
// settings, restored on every way out (signals included).
class Terminal {
 public:
  // Takes over the terminal: the keyboard in non-canonical mode without
  // echo, handlers for every signal that would end or stop the program and
  // for SIGWINCH, autowrap off, and the cursor's place asked for when
  // standard output is the keyboard's own terminal.
  Terminal();
  ~Terminal();  // restore()
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // The model's size and start: 80 x 25, cursor where the terminal had it
  // (on the band), startup_attr 07h.
  StartState start_state() const;
  Display& display();
  KeySource& keys();

  // The input is the keyboard itself: it is read as the terminal gives it
  // (line mode, echo) until end_line_input(), after which keys are read
  // without echo again.
  void begin_line_input();
  void end_line_input();

  // Terminal settings back first, then colours reset, cursor visible,
  // autowrap on, the cursor where the model's cursor is. Nothing is read
  // from the keyboard. Safe to call more than once.
  void restore();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace glimvora::posix
