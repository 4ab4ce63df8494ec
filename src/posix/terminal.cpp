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
#include "vt/placement.hpp"
#include "vt/terminal_display.hpp"

namespace glimvora::posix {

using console::Console;
using vt::ColourMode;
using vt::GlyphTable;
using vt::Placement;
using vt::TerminalDisplay;
using vt::TerminalGeometry;
using vt::place_band;

namespace {

constexpr int model_width = 80;
constexpr int model_height = 25;
constexpr int cursor_report_timeout_ms = 200;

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
    void beep(Console& console) override { impl_.display->beep(console); }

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
  keys = std::make_unique<TtyKeys>(tty_fd, wake_read, [this] { repaint_now(); });

  prepare_restore_bytes(0, 0);
  handlers.install();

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
  if (!signal_shared.repaint_due) return;
  signal_shared.repaint_due = 0;
  int width = 0, height = 0;
  if (stdout_is_terminal && terminal_size(STDOUT_FILENO, width, height))
    display->encoder().repaint_on_bottom(width, height);
}

void Terminal::Impl::repaint_now() {
  if (!signal_shared.repaint_due || restored) return;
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
  } catch (const console::OutputLost&) {
  }
  settle_cursor_report();
  const int i = signal_shared.restore_index;
  try {
    writer.write(signal_shared.restore[i], static_cast<std::size_t>(signal_shared.restore_length[i]));
  } catch (const console::OutputLost&) {
  }
  if (tty_fd >= 0) tcsetattr(tty_fd, TCSANOW, &signal_shared.original);
  signal_shared.raw_wanted = 0;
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
Display& Terminal::display() { return impl_->watched; }
KeySource& Terminal::keys() { return *impl_->keys; }

bool Terminal::input_is_keyboard() const { return isatty(STDIN_FILENO) == 1; }

void Terminal::begin_line_input() {
  impl_->settle_cursor_report();
  impl_->line_input = true;
  if (impl_->tty_fd < 0) return;
  signal_shared.raw_wanted = 0;
  tcsetattr(impl_->tty_fd, TCSANOW, &signal_shared.original);
}

void Terminal::end_line_input() {
  impl_->line_input = false;
  if (impl_->tty_fd < 0) return;
  tcsetattr(impl_->tty_fd, TCSANOW, &signal_shared.raw);
  signal_shared.raw_wanted = 1;
  // The echo may have scrolled the terminal under the picture, by an
  // amount only the terminal knows: paint the picture afresh on the bottom
  // rows, as after a resize.
  signal_shared.repaint_due = 1;
}

void Terminal::restore() { impl_->restore(); }

}  // namespace glimvora::posix
