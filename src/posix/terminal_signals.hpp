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
  // Where the bytes that give the terminal back leave the cursor (see
  // restore_bytes). Two copies, so the one a handler reads is never the one
  // being rewritten.
  struct RestorePlace {
    int row = -1;
    int column = 0;
    bool line_end = false;
  };
  RestorePlace restore_place[2];
  volatile std::sig_atomic_t restore_index = 0;
  int wake_write = -1;                         // written by a handler to wake the wait for a key
  volatile std::sig_atomic_t repaint_due = 0;  // after a resize or a resume
  bool stdout_is_terminal = false;
  // While the program reads the terminal's answers to its questions at
  // start, a signal that would end or stop it waits until they are in (the
  // wait is short and bounded): the answers must not reach the shell.
  volatile std::sig_atomic_t awaiting_answers = 0;
  volatile std::sig_atomic_t deferred_signal = 0;
};
extern SignalShared signal_shared;

// All of it, waiting out interruptions; gives up on an error.
// Async-signal-safe.
void write_fully(int fd, const char* data, std::size_t size);

// The cursor place (0-based) the restoring bytes leave the cursor at, a row
// below 0 for where the terminal has it (the place is not known yet); with
// `line_end`, a CR LF after it. Only the place is kept: the cursor moves on
// nearly every block, and the bytes are needed once.
void set_restore_place(int row, int column, bool line_end = false);

// The bytes that give the terminal back, written to `out` (room for
// restore_bytes_max): colours reset, cursor visible, autowrap on, and the
// cursor at the place last set. Returns their length. Async-signal-safe.
inline constexpr std::size_t restore_bytes_max = 48;
std::size_t restore_bytes(char* out);

// A signal held back while the answers were awaited, now acted on.
void take_deferred_signal();

// The handlers. Every signal whose default action ends the program gives
// the terminal back and then ends the program by that signal (unless the
// program was started with it ignored); SIGTSTP gives it back and stops,
// SIGCONT sets the key mode again; SIGCONT and SIGWINCH ask for a repaint.
// SIGPIPE and SIGXFSZ are ignored, so a lost output, or one past the
// file-size limit, shows as a failed write.
class SignalHandlers {
 public:
  void install();
  void uninstall();  // the actions found at install
};

}  // namespace glimvora::posix
