#include "posix/terminal_signals.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace glimvora::posix {

SignalShared signal_shared;

void write_fully(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

namespace {

constexpr int fatal_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int other_signals[] = {SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE};

// Async-signal-safe: termios and the prepared bytes only.
void give_terminal_back() {
  const int saved = errno;
  const int i = signal_shared.restore_index;
  // Only a terminal needs them, and a pipe nobody reads must not hold the
  // program here.
  if (signal_shared.stdout_is_terminal) {
    write_fully(STDOUT_FILENO, signal_shared.restore[i],
                static_cast<std::size_t>(signal_shared.restore_length[i]));
  }
  if (signal_shared.tty_fd >= 0) tcsetattr(signal_shared.tty_fd, TCSANOW, &signal_shared.original);
  errno = saved;
}

void wake_up() {
  const int saved = errno;
  if (signal_shared.wake_write >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signal_shared.wake_write, &byte, 1);
  }
  errno = saved;
}

// Ends the program by the signal, after giving the terminal back; what is
// still in the output buffer is never written.
void on_fatal_signal(int sig) {
  give_terminal_back();
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered when the handler returns
}

void on_stop_signal(int sig);

// Async-signal-safe: the key mode again (unless lines are being read) and
// a repaint asked for.
void back_in_key_mode() {
  if (signal_shared.tty_fd >= 0 && signal_shared.raw_wanted)
    tcsetattr(signal_shared.tty_fd, TCSANOW, &signal_shared.raw);
  signal_shared.repaint_due = 1;
  wake_up();
}

void set_handler(int sig, void (*handler)(int), struct sigaction* old) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = sig == SIGWINCH || sig == SIGCONT ? SA_RESTART : 0;
  sigaction(sig, &action, old);
}

void on_stop_signal(int sig) {
  const int saved = errno;
  give_terminal_back();
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);  // stops here until SIGCONT
  set_handler(sig, on_stop_signal, nullptr);
  // Back (or never stopped, as in an orphaned process group): the key mode
  // and the picture again.
  back_in_key_mode();
  errno = saved;
}

void on_continue(int) {
  const int saved = errno;
  back_in_key_mode();
  errno = saved;
}

void on_resize(int) {
  signal_shared.repaint_due = 1;
  wake_up();
}

}  // namespace

void prepare_restore_bytes(int row, int column, bool line_end) {
  const int next = 1 - signal_shared.restore_index;
  char* out = signal_shared.restore[next];
  int n = std::snprintf(out, sizeof signal_shared.restore[next], "\x1b[0m\x1b[?25h\x1b[%d;%dH", row + 1,
                        column + 1);
  if (line_end) {
    out[n++] = '\r';
    out[n++] = '\n';
  }
  signal_shared.restore_length[next] = n;
  signal_shared.restore_index = next;
}

void SignalHandlers::install() {
  int slot = 0;
  for (int sig : fatal_signals) {
    // A signal the program was started to ignore (nohup, a background job)
    // stays ignored.
    sigaction(sig, nullptr, &old_[slot]);
    if (old_[slot].sa_handler != SIG_IGN) set_handler(sig, on_fatal_signal, nullptr);
    ++slot;
  }
  set_handler(SIGTSTP, on_stop_signal, &old_[slot++]);
  set_handler(SIGCONT, on_continue, &old_[slot++]);
  set_handler(SIGWINCH, on_resize, &old_[slot++]);
  set_handler(SIGPIPE, SIG_IGN, &old_[slot++]);
}

void SignalHandlers::uninstall() {
  int slot = 0;
  for (int sig : fatal_signals) sigaction(sig, &old_[slot++], nullptr);
  for (int sig : other_signals) sigaction(sig, &old_[slot++], nullptr);
}

}  // namespace glimvora::posix
