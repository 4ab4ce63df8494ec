#include "posix/terminal_signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "vt/decimal.hpp"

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

// Signals whose default action ends the program; besides them the real-time
// signals (numbered at run time). SIGPIPE and SIGXFSZ are ignored instead,
// and SIGKILL cannot be caught.
constexpr int ending_signals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1,
    SIGSEGV,   SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#if defined(__linux__)
    SIGSTKFLT, SIGPWR,
#endif
};

// How long a signal waits for the terminal to take the restoring bytes: a
// busy terminal takes them at once, a stalled one never.
constexpr int restore_bound_ms = 100;

// A fault comes back at once if its handler returns: it is never held back.
bool is_fault(int sig) {
  switch (sig) {
    case SIGILL:
    case SIGTRAP:
    case SIGABRT:
    case SIGBUS:
    case SIGFPE:
    case SIGSEGV:
    case SIGSYS: return true;
    default: return false;
  }
}

// The action of each signal when the handlers were installed, for the ones
// this program set.
struct sigaction found[NSIG];
bool taken[NSIG];

long now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// As much as the descriptor takes within `bound_ms`: a stalled terminal or a
// full pipe nobody reads gets nothing more after that. The descriptor is
// shared with the shell, so its flags are put back at once. Async-signal-safe.
void write_within(int fd, const char* data, std::size_t size, int bound_ms) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return;
  if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const long deadline = now_ms() + bound_ms;
  while (size > 0) {
    pollfd p{fd, POLLOUT, 0};
    const long left = deadline - now_ms();
    if (left < 0 || ::poll(&p, 1, static_cast<int>(left)) != 1 || (p.revents & POLLOUT) == 0) break;
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (n <= 0) break;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, flags);
}

// Async-signal-safe: termios and the prepared bytes only.
void give_terminal_back() {
  const int saved = errno;
  // A program in the background leaves the terminal to the one in front.
  const int tty = signal_shared.tty_fd;
  const bool in_front = tty < 0 || ::tcgetpgrp(tty) == ::getpgrp();
  // The settings first, so that nothing below can keep the terminal raw.
  if (tty >= 0 && in_front) tcsetattr(tty, TCSANOW, &signal_shared.original);
  // Only a terminal needs the bytes.
  if (signal_shared.stdout_is_terminal && in_front) {
    char bytes[restore_bytes_max];
    write_within(STDOUT_FILENO, bytes, restore_bytes(bytes), restore_bound_ms);
  }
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
void on_ending_signal(int sig) {
  if (signal_shared.awaiting_answers && !is_fault(sig)) {
    signal_shared.deferred_signal = sig;
    return;
  }
  give_terminal_back();
  // The action found at start (the default, or a sanitizer's report) takes
  // the signal, pending until this handler returns.
  sigaction(sig, &found[sig], nullptr);
  ::raise(sig);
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

int set_handler(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = sig == SIGWINCH || sig == SIGCONT ? SA_RESTART : 0;
  return sigaction(sig, &action, nullptr);
}

void on_stop_signal(int sig) {
  if (signal_shared.awaiting_answers) {
    // An ending signal held back as well goes first.
    if (signal_shared.deferred_signal == 0) signal_shared.deferred_signal = sig;
    return;
  }
  const int saved = errno;
  give_terminal_back();
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);  // stops here until SIGCONT
  set_handler(sig, on_stop_signal);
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

// Keeps the signal's action as found, then sets the handler.
void take(int sig, void (*handler)(int), bool unless_ignored) {
  if (sig <= 0 || sig >= NSIG || taken[sig]) return;
  if (sigaction(sig, nullptr, &found[sig]) != 0) return;
  // A signal the program was started to ignore (nohup, a background job)
  // stays ignored.
  if (unless_ignored && found[sig].sa_handler == SIG_IGN) return;
  taken[sig] = set_handler(sig, handler) == 0;
}

}  // namespace

void set_restore_place(int row, int column, bool line_end) {
  const int next = 1 - signal_shared.restore_index;
  signal_shared.restore_place[next] = {row, column, line_end};
  // The place is whole before a handler can choose it.
  std::atomic_signal_fence(std::memory_order_release);
  signal_shared.restore_index = next;
}

std::size_t restore_bytes(char* out) {
  static constexpr char reset[] = "\x1b[0m\x1b[?25h\x1b[?7h";
  const int index = signal_shared.restore_index;
  std::atomic_signal_fence(std::memory_order_acquire);
  const SignalShared::RestorePlace place = signal_shared.restore_place[index];
  char* const start = out;
  std::memcpy(out, reset, sizeof reset - 1);
  out += sizeof reset - 1;
  if (place.row >= 0) {
    *out++ = '\x1b';
    *out++ = '[';
    out = vt::put_decimal(out, place.row + 1);
    *out++ = ';';
    out = vt::put_decimal(out, place.column + 1);
    *out++ = 'H';
  }
  if (place.line_end) {
    *out++ = '\r';
    *out++ = '\n';
  }
  return static_cast<std::size_t>(out - start);
}

void take_deferred_signal() {
  const int sig = signal_shared.deferred_signal;
  signal_shared.deferred_signal = 0;
  if (sig != 0) ::raise(sig);
}

void SignalHandlers::install() {
  for (int sig : ending_signals) take(sig, on_ending_signal, true);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) take(sig, on_ending_signal, true);
  take(SIGTSTP, on_stop_signal, false);
  take(SIGCONT, on_continue, false);
  take(SIGWINCH, on_resize, false);
  take(SIGPIPE, SIG_IGN, false);
  take(SIGXFSZ, SIG_IGN, false);
}

void SignalHandlers::uninstall() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!taken[sig]) continue;
    sigaction(sig, &found[sig], nullptr);
    taken[sig] = false;
  }
}

}  // namespace glimvora::posix
