#include "console/posix/terminal.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "console/posix/fd_writer.hpp"
#include "console/posix/placement.hpp"
#include "console/posix/terminal_display.hpp"
#include "console/posix/tty_keys.hpp"

namespace glimvora::console::posix {

namespace {

constexpr int model_width = 80;
constexpr int model_height = 25;
constexpr int cursor_report_timeout_ms = 200;

// What the signal handlers need, set up before they are installed. Only
// one Terminal exists at a time.
struct SignalShared {
  int tty_fd = -1;
  termios original{};
  termios raw{};
  volatile std::sig_atomic_t raw_wanted = 0;  // the mode to set again on resume
  // The bytes that give the terminal back: colours reset, cursor visible
  // and at the model's cursor. Two copies, so the one a handler reads is
  // never the one being rewritten.
  char restore[2][48] = {};
  volatile std::sig_atomic_t restore_length[2] = {0, 0};
  volatile std::sig_atomic_t restore_index = 0;
  int wake_write = -1;
  volatile std::sig_atomic_t repaint_due = 0;
  bool stdout_is_terminal = false;
};
SignalShared shared;

constexpr int fatal_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int other_signals[] = {SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE};

void write_fully(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: termios and the prepared bytes only.
void give_terminal_back() {
  const int saved = errno;
  const int i = shared.restore_index;
  // Only a terminal needs them, and a pipe nobody reads must not hold the
  // program here.
  if (shared.stdout_is_terminal)
    write_fully(STDOUT_FILENO, shared.restore[i], static_cast<std::size_t>(shared.restore_length[i]));
  if (shared.tty_fd >= 0) tcsetattr(shared.tty_fd, TCSANOW, &shared.original);
  errno = saved;
}

void wake_up() {
  const int saved = errno;
  if (shared.wake_write >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(shared.wake_write, &byte, 1);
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

void install(int sig, void (*handler)(int), struct sigaction* old) {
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
  install(sig, on_stop_signal, nullptr);
  // Back (or never stopped, as in an orphaned process group): the key mode
  // and the picture again.
  if (shared.tty_fd >= 0 && shared.raw_wanted) tcsetattr(shared.tty_fd, TCSANOW, &shared.raw);
  shared.repaint_due = 1;
  wake_up();
  errno = saved;
}

void on_continue(int) {
  const int saved = errno;
  if (shared.tty_fd >= 0 && shared.raw_wanted) tcsetattr(shared.tty_fd, TCSANOW, &shared.raw);
  shared.repaint_due = 1;
  wake_up();
  errno = saved;
}

void on_resize(int) {
  shared.repaint_due = 1;
  wake_up();
}

void prepare_restore_bytes(int row, int column) {
  const int next = 1 - shared.restore_index;
  char* out = shared.restore[next];
  const int n = std::snprintf(out, sizeof shared.restore[next], "\x1b[0m\x1b[?25h\x1b[%d;%dH", row + 1,
                              column + 1);
  shared.restore_length[next] = n;
  shared.restore_index = next;
}

bool terminal_size(int fd, int& width, int& height) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  width = ws.ws_col;
  height = ws.ws_row;
  return true;
}

}  // namespace

struct Terminal::Impl {
  // Forwards to the terminal display, noticing resizes and resumes first
  // and keeping the restoring bytes in step with the model's cursor.
  class WatchedDisplay final : public Display {
   public:
    explicit WatchedDisplay(Impl& impl) : impl_(impl) {}
    void update(Console& console, bool flush) override {
      impl_.take_repaint();
      // While the terminal echoes what is typed, its cursor is not where
      // this display left it.
      if (impl_.line_input) impl_.display->encoder().assume_cursor(-1, -1);
      impl_.display->update(console, flush);
      impl_.note_cursor(console);
    }
    void scrolling(Console& console) override { impl_.display->scrolling(console); }
    void beep() override { impl_.display->beep(); }

   private:
    Impl& impl_;
  };

  Impl();
  void take_repaint();
  void repaint_now();
  void note_cursor(const Console& console);
  void settle_cursor_report();
  void restore();

  bool stdout_is_terminal = false;
  int tty_fd = -1;
  int wake_read = -1;
  FdWriter writer{STDOUT_FILENO};
  std::unique_ptr<TerminalDisplay> display;
  WatchedDisplay watched{*this};
  std::unique_ptr<TtyKeys> keys;
  StartState start;
  bool report_pending = false;  // a cursor report asked for has not come
  bool line_input = false;      // the terminal reads lines and echoes them
  bool restored = false;
  int noted_row = -1;
  int noted_column = -1;
  struct sigaction old_actions[8] = {};
};

Terminal::Impl::Impl() {
  stdout_is_terminal = isatty(STDOUT_FILENO) == 1;
  shared.stdout_is_terminal = stdout_is_terminal;
  const GlyphTable glyphs = glyphs_for_charset(locale_codeset());
  const ColourMode mode = colour_mode_from_environment();

  // The keyboard: the controlling terminal, whatever standard input is.
  tty_fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty_fd >= 0 && tcgetattr(tty_fd, &shared.original) != 0) {
    ::close(tty_fd);
    tty_fd = -1;
  }
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    wake_read = pipe_fds[0];
    shared.wake_write = pipe_fds[1];
  }
  keys = std::make_unique<TtyKeys>(tty_fd, wake_read, [this] { repaint_now(); });

  prepare_restore_bytes(0, 0);
  int slot = 0;
  for (int sig : fatal_signals) {
    // A signal the program was started to ignore (nohup, a background job)
    // stays ignored.
    sigaction(sig, nullptr, &old_actions[slot]);
    if (old_actions[slot].sa_handler != SIG_IGN) install(sig, on_fatal_signal, nullptr);
    ++slot;
  }
  install(SIGTSTP, on_stop_signal, &old_actions[slot++]);
  install(SIGCONT, on_continue, &old_actions[slot++]);
  install(SIGWINCH, on_resize, &old_actions[slot++]);
  install(SIGPIPE, SIG_IGN, &old_actions[slot++]);

  if (tty_fd >= 0) {
    // Keys one by one without echo; Ctrl-C and Ctrl-Z stay signals, Enter
    // stays CR. Nothing typed is thrown away.
    shared.raw = shared.original;
    shared.raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    shared.raw.c_lflag |= ISIG;
    shared.raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | IXON));
    shared.raw.c_cc[VMIN] = 1;
    shared.raw.c_cc[VTIME] = 0;
    shared.tty_fd = tty_fd;
    shared.raw_wanted = 1;
    tcsetattr(tty_fd, TCSANOW, &shared.raw);
  }

  TerminalGeometry geometry{model_width, model_height, 0};
  Placement placement;
  if (stdout_is_terminal) {
    int width = model_width, height = model_height;
    terminal_size(STDOUT_FILENO, width, height);
    // Without an answer the cursor is taken to be on the last row, where a
    // shell leaves it most often after a while.
    int row = height, column = 1;
    if (tty_fd >= 0) {
      write_fully(STDOUT_FILENO, "\x1b[6n", 4);
      report_pending = !keys->await_cursor_report(cursor_report_timeout_ms, row, column);
      if (report_pending) row = height, column = 1;
    }
    placement = place_band(row, column, height, model_height, model_width);
    geometry = {width, height, placement.band_top};
  }
  start.width = model_width;
  start.height = model_height;
  start.cursor_column = placement.cursor_column;
  start.cursor_row = placement.cursor_row;
  start.startup_attr = 0x07;  // a terminal cannot tell the colour of a cell
  display = std::make_unique<TerminalDisplay>(glyphs, mode, model_width, model_height, geometry, writer);
  // The cursor stands where it was found (or, off a terminal, where output starts).
  display->encoder().assume_cursor(std::max(geometry.band_top + placement.cursor_row, 0),
                                   std::min(placement.cursor_column, geometry.width - 1));
  prepare_restore_bytes(std::max(geometry.band_top + placement.cursor_row, 0),
                        std::min(placement.cursor_column, geometry.width - 1));
}

void Terminal::Impl::take_repaint() {
  if (!shared.repaint_due) return;
  shared.repaint_due = 0;
  int width = 0, height = 0;
  if (stdout_is_terminal && terminal_size(STDOUT_FILENO, width, height))
    display->encoder().repaint_on_bottom(width, height);
}

void Terminal::Impl::repaint_now() {
  if (!shared.repaint_due || restored) return;
  take_repaint();
  if (Console* console = display->console()) {
    display->update(*console, true);
    note_cursor(*console);
  }
}

void Terminal::Impl::note_cursor(const Console& console) {
  int row = 0, column = 0;
  display->encoder().terminal_cursor(console, row, column);
  if (row == noted_row && column == noted_column) return;
  noted_row = row;
  noted_column = column;
  prepare_restore_bytes(row, column);
}

void Terminal::Impl::settle_cursor_report() {
  // A late answer to the start's question must not be left for the shell
  // or read as the file.
  if (!report_pending) return;
  report_pending = false;
  int row = 0, column = 0;
  keys->await_cursor_report(cursor_report_timeout_ms, row, column);
}

void Terminal::Impl::restore() {
  if (restored) return;
  restored = true;
  // What is still buffered goes out; the console itself is not looked at,
  // as it may be gone by now (the program flushes it before it ends).
  try {
    display->encoder().drain();
  } catch (const OutputLost&) {
  }
  settle_cursor_report();
  const int i = shared.restore_index;
  try {
    writer.write(shared.restore[i], static_cast<std::size_t>(shared.restore_length[i]));
  } catch (const OutputLost&) {
  }
  if (tty_fd >= 0) tcsetattr(tty_fd, TCSANOW, &shared.original);
  shared.raw_wanted = 0;
  int slot = 0;
  for (int sig : fatal_signals) sigaction(sig, &old_actions[slot++], nullptr);
  for (int sig : other_signals) sigaction(sig, &old_actions[slot++], nullptr);
  shared.tty_fd = -1;
}

Terminal::Terminal() : impl_(std::make_unique<Impl>()) {}

Terminal::~Terminal() {
  restore();
  if (impl_->tty_fd >= 0) ::close(impl_->tty_fd);
  if (impl_->wake_read >= 0) ::close(impl_->wake_read);
  if (shared.wake_write >= 0) ::close(shared.wake_write);
  shared.wake_write = -1;
}

StartState Terminal::start_state() const { return impl_->start; }
Display& Terminal::display() { return impl_->watched; }
KeySource& Terminal::keys() { return *impl_->keys; }

bool Terminal::input_is_keyboard() const { return isatty(STDIN_FILENO) == 1; }

void Terminal::begin_line_input() {
  impl_->settle_cursor_report();
  impl_->line_input = true;
  if (impl_->tty_fd < 0) return;
  shared.raw_wanted = 0;
  tcsetattr(impl_->tty_fd, TCSANOW, &shared.original);
}

void Terminal::end_line_input() {
  impl_->line_input = false;
  if (impl_->tty_fd < 0) return;
  tcsetattr(impl_->tty_fd, TCSANOW, &shared.raw);
  shared.raw_wanted = 1;
  // The echo may have scrolled the terminal under the picture, by an
  // amount only the terminal knows: paint the picture afresh on the bottom
  // rows, as after a resize.
  shared.repaint_due = 1;
}

void Terminal::restore() { impl_->restore(); }

}  // namespace glimvora::console::posix
