#include "posix/terminal.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "console/output_lost.hpp"
#include "posix/fd_writer.hpp"
#include "posix/terminal_environment.hpp"
#include "posix/terminal_signals.hpp"
#include "posix/tty_keys.hpp"
#include "posix/watched_display.hpp"
#include "vt/placement.hpp"

namespace glimvora::posix {

using vt::ColourMode;
using vt::GlyphTable;
using vt::place_band;
using vt::Placement;
using vt::TerminalGeometry;

namespace {

constexpr int model_width = 80;
constexpr int model_height = 25;
// A terminal that answers nothing is waited for this long at start.
constexpr int answer_timeout_ms = 200;

// Where the cursor is, and the primary device attributes: nearly every
// terminal answers the second, and answers in order, so its answer tells
// that no cursor report is still coming.
constexpr char autowrap_off_and_questions[] = "\x1b[?7l\x1b[6n\x1b[c";

// Standard output is the keyboard's terminal. The keyboard is the
// controlling terminal, opened as /dev/tty, whose device number is that of
// /dev/tty itself; but only the controlling terminal tells the session it
// belongs to, so the two are compared by that.
bool output_is_keyboard(int tty_fd) {
  if (tty_fd < 0) return false;
  const pid_t session = tcgetsid(tty_fd);
  return session != -1 && tcgetsid(STDOUT_FILENO) == session;
}

}  // namespace

struct Terminal::Impl {
  Impl();
  void restore();

  bool stdout_is_terminal = false;
  int tty_fd = -1;
  int wake_read = -1;
  FdWriter writer{STDOUT_FILENO};
  std::unique_ptr<WatchedDisplay> display;
  std::unique_ptr<TtyKeys> keys;
  StartState start;
  bool restored = false;
  SignalHandlers handlers;
};

Terminal::Impl::Impl() {
  stdout_is_terminal = isatty(STDOUT_FILENO) == 1;
  signal_shared.stdout_is_terminal = stdout_is_terminal;
  const GlyphTable glyphs = glyphs_for_charset(locale_codeset());
  const ColourMode mode = colour_mode_from_environment();

  // The keyboard: the controlling terminal, whatever standard input is.
  tty_fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty_fd >= 0 && tcgetattr(tty_fd, &signal_shared.original) != 0) {
    ::close(tty_fd);
    tty_fd = -1;
  }
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    wake_read = pipe_fds[0];
    signal_shared.wake_write = pipe_fds[1];
  }
  keys = std::make_unique<TtyKeys>(tty_fd, wake_read, &signal_shared.repaint_due);

  // Until the cursor's place is known, a signal leaves the cursor where it is.
  set_restore_place(-1, -1);
  handlers.install();

  int waiting = 0;  // bytes typed before the key mode
  if (tty_fd >= 0) {
    // Keys one by one without echo; Ctrl-C and Ctrl-Z stay signals, Enter
    // stays CR. Nothing typed is thrown away.
    signal_shared.raw = signal_shared.original;
    signal_shared.raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    signal_shared.raw.c_lflag |= ISIG;
    signal_shared.raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | IXON));
    signal_shared.raw.c_cc[VMIN] = 1;
    signal_shared.raw.c_cc[VTIME] = 0;
    signal_shared.tty_fd = tty_fd;
    signal_shared.raw_wanted = 1;
    tcsetattr(tty_fd, TCSANOW, &signal_shared.raw);
    if (ioctl(tty_fd, FIONREAD, &waiting) != 0) waiting = 0;
    keys->typed_before_key_mode(waiting);
  }

  TerminalGeometry geometry{model_width, model_height, 0};
  Placement placement;
  if (stdout_is_terminal) {
    // The terminal is measured from here on: a resize or a resume before
    // this needs no repaint, and one after it is done at the first update.
    signal_shared.repaint_due = 0;
    int width = model_width, height = model_height;
    terminal_size(STDOUT_FILENO, width, height);
    // Without an answer the cursor is taken to be on the last row, where a
    // shell leaves it most often after a while.
    int row = height, column = 1;
    // Asked only where the answer reaches the keyboard, and only when no
    // key is waiting: the answer would come after those keys, and reading
    // up to it would take them from whoever they were typed for.
    const bool ask = output_is_keyboard(tty_fd) && waiting == 0;
    if (ask) {
      write_fully(STDOUT_FILENO, autowrap_off_and_questions, sizeof autowrap_off_and_questions - 1);
      signal_shared.awaiting_answers = 1;
      const TtyKeys::CursorAnswer answer = keys->await_cursor_answer(answer_timeout_ms);
      signal_shared.awaiting_answers = 0;
      take_deferred_signal();
      if (answer.report) row = answer.row, column = answer.column;
    } else {
      write_fully(STDOUT_FILENO, autowrap_off, sizeof autowrap_off - 1);
    }
    placement = place_band(row, column, height, model_height, model_width);
    geometry = {width, height, placement.band_top, placement.user_rows};
  }
  start.width = model_width;
  start.height = model_height;
  start.cursor_column = placement.cursor_column;
  start.cursor_row = placement.cursor_row;
  start.startup_attr = 0x07;  // a terminal cannot tell the colour of a cell
  display = std::make_unique<WatchedDisplay>(glyphs, mode, model_width, model_height, geometry, writer,
                                             stdout_is_terminal);
  // The cursor stands where it was found (or, off a terminal, where output starts).
  display->encoder().assume_cursor(std::max(geometry.band_top + placement.cursor_row, 0),
                                   std::min(placement.cursor_column, geometry.width - 1));
  set_restore_place(std::max(geometry.band_top + placement.cursor_row, 0),
                    std::min(placement.cursor_column, geometry.width - 1), placement.cursor_column != 0);
}

void Terminal::Impl::restore() {
  if (restored) return;
  restored = true;
  display->stop_repaints();
  // The settings first: a terminal that takes no output cannot keep them raw.
  signal_shared.raw_wanted = 0;
  if (tty_fd >= 0) tcsetattr(tty_fd, TCSANOW, &signal_shared.original);
  // What is still buffered goes out; the console itself is not looked at,
  // as it may be gone by now (the program flushes it before it ends).
  // Nothing is read: what was typed beyond Enter is the shell's.
  char bytes[restore_bytes_max];
  const std::size_t size = restore_bytes(bytes);
  try {
    display->send_now(bytes, size);
  } catch (const console::OutputLost&) {
  }
  handlers.uninstall();
  signal_shared.tty_fd = -1;
}

Terminal::Terminal() : impl_(std::make_unique<Impl>()) {}

Terminal::~Terminal() {
  restore();
  if (impl_->tty_fd >= 0) ::close(impl_->tty_fd);
  if (impl_->wake_read >= 0) ::close(impl_->wake_read);
  if (signal_shared.wake_write >= 0) ::close(signal_shared.wake_write);
  signal_shared.wake_write = -1;
}

StartState Terminal::start_state() const { return impl_->start; }
Display& Terminal::display() { return *impl_->display; }
KeySource& Terminal::keys() { return *impl_->keys; }

void Terminal::begin_line_input() {
  // Nothing is read here: what is typed from now on is the file's. The
  // echo wraps long lines as the terminal always does.
  impl_->display->set_line_input(true);
  if (impl_->stdout_is_terminal) impl_->display->send_now(autowrap_on, sizeof autowrap_on - 1);
  if (impl_->tty_fd < 0) return;
  signal_shared.raw_wanted = 0;
  tcsetattr(impl_->tty_fd, TCSANOW, &signal_shared.original);
}

void Terminal::end_line_input() {
  impl_->display->set_line_input(false);
  if (impl_->tty_fd < 0) return;
  tcsetattr(impl_->tty_fd, TCSANOW, &signal_shared.raw);
  signal_shared.raw_wanted = 1;
  // The echo may have scrolled the terminal under the picture, by an
  // amount only the terminal knows: paint the picture afresh on the bottom
  // rows, as after a resize (the keys tell the console so).
  signal_shared.repaint_due = 1;
}

void Terminal::restore() { impl_->restore(); }

}  // namespace glimvora::posix
