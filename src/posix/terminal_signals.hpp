#pragma once
#include <signal.h>
#include <termios.h>

#include <csignal>
#include <cstddef>

namespace glimvora::posix {

// What the signal handlers need, set up before they are installed. Only
// one terminal is taken over at a time.
struct SignalShared {
  int tty_fd = -1;  // the keyboard's terminal; -1 when there is none
  termios original{};
  termios raw{};
  volatile std::sig_atomic_t raw_wanted = 0;  // the mode to set again on resume
  // The bytes that give the terminal back: colours reset, cursor visible
  // and at the model's cursor or below it. Two copies, so the one a
  // handler reads is never the one being rewritten.
  char restore[2][48] = {};
  volatile std::sig_atomic_t restore_length[2] = {0, 0};
  volatile std::sig_atomic_t restore_index = 0;
  int wake_write = -1;  // written by a handler to wake the wait for a key
  volatile std::sig_atomic_t repaint_due = 0;  // after a resize or a resume
  bool stdout_is_terminal = false;
};
extern SignalShared signal_shared;

// All of it, waiting out interruptions; gives up on an error.
// Async-signal-safe.
void write_fully(int fd, const char* data, std::size_t size);

// The cursor place (0-based) the restoring bytes leave the cursor at; with
// `line_end`, a CR LF after it.
void prepare_restore_bytes(int row, int column, bool line_end = false);

// The handlers: SIGINT, SIGTERM, SIGHUP and SIGQUIT give the terminal back
// and end the program by the signal (unless the program was started with
// the signal ignored); SIGTSTP gives it back and stops, SIGCONT sets the
// key mode again; SIGCONT and SIGWINCH ask for a repaint; SIGPIPE is
// ignored, so a lost output shows as a failed write.
class SignalHandlers {
 public:
  void install();
  void uninstall();  // the actions found at install

 private:
  struct sigaction old_[8] = {};
};

}  // namespace glimvora::posix
