// The terminal backend on a real pseudo-terminal, this test playing the
// terminal: the questions at start and where their answer puts the picture,
// answers too late or never (swallowed, keys around them kept, nothing
// typed for the shell taken), the key mode while running, and the terminal
// given back by every signal that ends the program, even while the
// terminal takes no output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "posix/terminal.hpp"

// Every call of the C library's formatted printing, counted: the display
// path must not format text per block.
namespace {
std::atomic<long> formatted_calls{0};
}
extern "C" int snprintf(char* out, std::size_t size, const char* format, ...) noexcept {
  ++formatted_calls;
  va_list arguments;
  va_start(arguments, format);
  const int n = std::vsnprintf(out, size, format, arguments);
  va_end(arguments);
  return n;
}
// The same call where the compiler checks buffer sizes (_FORTIFY_SOURCE).
extern "C" int __snprintf_chk(char* out, std::size_t size, int, std::size_t, const char* format,
                              ...) noexcept {
  ++formatted_calls;
  va_list arguments;
  va_start(arguments, format);
  const int n = std::vsnprintf(out, size, format, arguments);
  va_end(arguments);
  return n;
}

namespace glimvora::posix {
using namespace console;
namespace {

// The answers of a terminal that knows both questions, the cursor on
// 1-based (row, column).
std::string answers(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "R\x1b[?62;22c";
}
// The bytes that give the terminal back, before and after the cursor's
// place is known.
const std::string restoring = "\x1b[0m\x1b[?25h\x1b[?7h";
std::string restoring_at(int row, int column) {
  return restoring + "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Control bytes as \xNN, so any text fits in a report line.
std::string visible(const std::string& bytes) {
  std::string out;
  for (unsigned char ch : bytes) {
    if (ch >= 0x20 && ch < 0x7F && ch != '\\') {
      out.push_back(static_cast<char>(ch));
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", ch);
      out += hex;
    }
  }
  return out;
}

long now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// A child process on the slave side of a pty of the given size; `body`
// runs there and may write a report line to `report`.
struct PtyChild {
  PtyChild(int width, int height, const std::function<void(int report)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return;
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(width);
    ws.ws_row = static_cast<unsigned short>(height);
    pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
      close(fds[0]);
      // As a program started from a shell in the foreground: no signal
      // ignored or blocked (a test run in the background would have SIGINT
      // ignored), and no core file from the signals that leave one.
      for (int sig = 1; sig <= SIGRTMAX; ++sig) signal(sig, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      const rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      body(fds[1]);
      _exit(0);
    }
    close(fds[1]);
    report_fd = fds[0];
  }
  ~PtyChild() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
    if (report_fd >= 0) close(report_fd);
  }
  bool started() const { return pid > 0; }

  // Reads what the child shows until `wanted` appears or the time is up.
  bool wait_for_output(const std::string& wanted, int timeout_ms = 3000) {
    const long deadline = now_ms() + timeout_ms;
    while (output.find(wanted) == std::string::npos) {
      const long left = deadline - now_ms();
      if (left <= 0) return false;
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) return false;
      output.append(buf, static_cast<std::size_t>(n));
    }
    return true;
  }
  void type(const std::string& s) const { ASSERT_EQ(write(master, s.data(), s.size()), ssize_t(s.size())); }
  // The child's report line; empty if none came within 5 seconds.
  std::string report() {
    std::string line;
    const long deadline = now_ms() + 5000;
    for (char ch = 0; ch != '\n';) {
      pollfd p{report_fd, POLLIN, 0};
      const long left = deadline - now_ms();
      if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0 || read(report_fd, &ch, 1) != 1) return line;
      if (ch != '\n') line.push_back(ch);
    }
    return line;
  }
  // Exit status, or 128 + signal; -1 if it did not end within the time.
  int finish(int timeout_ms = 5000) {
    int status = 0;
    const long deadline = now_ms() + timeout_ms;
    // Keep reading so the child never blocks on a full pty.
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (now_ms() > deadline) return -1;  // the destructor kills it
      wait_for_output("\x01never", 50);
    }
    pid = -1;
    // What it wrote last may still wait in the pty.
    wait_for_output("\x01never", 100);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  }

  pid_t pid = -1;
  int master = -1;
  int report_fd = -1;
  std::string output;
};

void say(int fd, const std::string& line) {
  const std::string s = line + "\n";
  [[maybe_unused]] const ssize_t n = write(fd, s.data(), s.size());
}

// In the child, once the program gave the terminal back: what the shell
// would read next from the keyboard.
std::string left_for_the_shell() {
  const int tty = open("/dev/tty", O_RDONLY | O_NONBLOCK);
  termios t{};
  tcgetattr(tty, &t);
  t.c_lflag &= static_cast<tcflag_t>(~ICANON);
  tcsetattr(tty, TCSANOW, &t);
  usleep(300 * 1000);  // for anything late
  std::string left;
  char buf[256];
  for (ssize_t n; (n = read(tty, buf, sizeof buf)) > 0;) left.append(buf, static_cast<std::size_t>(n));
  close(tty);
  return left;
}

// In the child: the keys up to Enter, as numbers; a repaint due meanwhile
// is taken, as the console would.
std::string keys_until_enter(Terminal& terminal) {
  std::string keys;
  for (int k; (k = terminal.keys().read_key()) != 13 && k != KeySource::no_keyboard;) {
    if (k == KeySource::repaint_due) {
      terminal.keys().take_repaint();
      continue;
    }
    keys += std::to_string(k) + " ";
  }
  return keys;
}

TEST(TerminalOnPty, StartsThePictureAtTheReportedCursor) {
  struct {
    int height, row, column;
    bool attributes;    // the terminal answers the second question too
    std::string start;  // model cursor column,row
  } cases[] = {
      {40, 10, 7, true, "6,0"},   // room below: the band starts at the cursor
      {40, 30, 1, true, "0,14"},  // no room: bottom-aligned, band on rows 16-40
      {25, 25, 3, true, "2,24"},
      {40, 10, 7, false, "6,0"},  // a terminal that knows only the cursor report
  };
  for (const auto& c : cases) {
    PtyChild child(80, c.height, [](int report) {
      Terminal terminal;
      const StartState s = terminal.start_state();
      say(report, std::to_string(s.cursor_column) + "," + std::to_string(s.cursor_row));
      terminal.restore();
    });
    ASSERT_TRUE(child.started()) << "no pseudo-terminal";
    ASSERT_TRUE(child.wait_for_output("\x1b[6n\x1b[c")) << "the cursor was not asked for";
    const std::string answer = answers(c.row, c.column);
    child.type(c.attributes ? answer : answer.substr(0, answer.find('R') + 1));
    EXPECT_EQ(child.report(), c.start) << c.height << " rows, cursor on row " << c.row;
    EXPECT_EQ(child.finish(), 0);
  }
}

TEST(TerminalOnPty, ALateAnswerIsSwallowedAndKeysAroundItKept) {
  PtyChild child(80, 25, [](int report) {
    Terminal terminal;
    const StartState s = terminal.start_state();
    say(report, std::to_string(s.cursor_row) + ":" + keys_until_enter(terminal));
    terminal.restore();
  });
  ASSERT_TRUE(child.started()) << "no pseudo-terminal";
  ASSERT_TRUE(child.wait_for_output("\x1b[6n"));
  child.type("x");
  // No answer in time: the cursor is taken to be on the last row.
  usleep(400 * 1000);
  child.type("\x1b[3;1Ry\x1b[?1;2c\r");
  EXPECT_EQ(child.report(), "24:120 121 ");
  EXPECT_EQ(child.finish(), 0);
}

TEST(TerminalOnPty, KeysWithoutEchoWhileRunningAndSettingsBackAfterASignal) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    termios before{};
    PtyChild child(80, 25, [](int report) {
      Terminal terminal;
      Console console(terminal.start_state(), terminal.display(), terminal.keys());
      console.write_line("shown", 5);
      console.present(true);
      say(report, "ready");
      for (;;) pause();
    });
    ASSERT_TRUE(child.started()) << "no pseudo-terminal";
    ASSERT_TRUE(child.wait_for_output("\x1b[6n"));
    child.type(answers(5, 1));
    ASSERT_EQ(child.report(), "ready");
    termios running{};
    ASSERT_EQ(tcgetattr(child.master, &running), 0);
    EXPECT_EQ(running.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_NE(running.c_lflag & ISIG, 0u);
    EXPECT_EQ(running.c_iflag & (ICRNL | IXON), 0u);
    kill(child.pid, sig);
    EXPECT_EQ(child.finish(), 128 + sig);
    ASSERT_EQ(tcgetattr(child.master, &before), 0);
    EXPECT_EQ(before.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO)) << "signal " << sig;
    EXPECT_NE(before.c_iflag & ICRNL, 0u) << "signal " << sig;
    // Colours reset, cursor visible, autowrap on, the cursor at the model's
    // cursor: row 2 of the band that starts on row 5.
    EXPECT_TRUE(ends_with(child.output, restoring_at(6, 1)))
        << "signal " << sig << ": " << visible(child.output);
  }
}

// A child that shows a line and then waits, as the viewer waits for Enter.
void show_and_wait(int report) {
  Terminal terminal;
  Console console(terminal.start_state(), terminal.display(), terminal.keys());
  console.write_line("shown", 5);
  console.present(true);
  say(report, "ready");
  for (;;) pause();
}

TEST(TerminalOnPty, EverySignalThatEndsTheProgramGivesTheTerminalBackFirst) {
  struct Case {
    int sig;
    bool ignored_at_start;  // then it stays ignored, and SIGTERM ends the run
  };
  std::vector<Case> cases = {
      {SIGQUIT, false},   {SIGUSR1, false},  {SIGUSR2, false}, {SIGALRM, false}, {SIGXCPU, false},
      {SIGVTALRM, false}, {SIGPROF, false},  {SIGSYS, false},  {SIGTRAP, false}, {SIGABRT, false},
      {SIGRTMIN, false},  {SIGRTMAX, false}, {SIGUSR1, true},  {SIGALRM, true},
  };
#if defined(__linux__)
  cases.insert(cases.end(), {{SIGPWR, false}, {SIGSTKFLT, false}, {SIGPOLL, false}, {SIGRTMIN + 3, false}});
#endif
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << strsignal(c.sig) << (c.ignored_at_start ? ", ignored at start" : ""));
    PtyChild child(80, 25, [&c](int report) {
      if (c.ignored_at_start) signal(c.sig, SIG_IGN);
      show_and_wait(report);
    });
    ASSERT_TRUE(child.started()) << "no pseudo-terminal";
    ASSERT_TRUE(child.wait_for_output("\x1b[6n"));
    child.type(answers(5, 1));
    ASSERT_EQ(child.report(), "ready");
    kill(child.pid, c.sig);
    int ending = c.sig;
    if (c.ignored_at_start) {
      EXPECT_EQ(child.finish(300), -1) << "a signal ignored at start ended the run";
      ending = SIGTERM;
      kill(child.pid, ending);
    }
    EXPECT_EQ(child.finish(), 128 + ending);
    termios after{};
    ASSERT_EQ(tcgetattr(child.master, &after), 0);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
    EXPECT_TRUE(ends_with(child.output, restoring_at(6, 1))) << visible(child.output);
  }
}

TEST(TerminalOnPty, ASignalEndsTheRunAtOnceWhileTheTerminalTakesNoOutput) {
  // The terminal's output is suspended (as by a stalled terminal or Scroll
  // Lock) while the program draws: it sits in a write that cannot finish.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    PtyChild child(80, 25, [](int report) {
      Terminal terminal;
      Console console(terminal.start_state(), terminal.display(), terminal.keys());
      say(report, "ready");
      const std::string line(79, 'x');
      for (;;) {
        console.write_line(line.data(), static_cast<int>(line.size()));
        console.present(true);
      }
    });
    ASSERT_TRUE(child.started()) << "no pseudo-terminal";
    ASSERT_TRUE(child.wait_for_output("\x1b[6n"));
    child.type(answers(1, 1));
    ASSERT_EQ(child.report(), "ready");
    const int slave = open(ptsname(child.master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    ASSERT_EQ(tcflow(slave, TCOOFF), 0);
    usleep(200 * 1000);  // the program now waits in a write
    if (sig == SIGINT) {
      child.type("\x03");  // Ctrl-C
    } else {
      kill(child.pid, sig);
    }
    const int status = child.finish(2000);
    termios after{};
    const bool settings = tcgetattr(child.master, &after) == 0;
    tcflow(slave, TCOON);
    close(slave);
    EXPECT_EQ(status, 128 + sig) << "the run did not end while the terminal took no output";
    ASSERT_TRUE(settings);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO))
        << "the settings did not come back first";
  }
}

TEST(TerminalOnPty, ASignalWhileTheAnswersAreAwaitedIsSafe) {
  // A resize, a resume or a suspension while the program waits for the
  // terminal's answers at start (on a terminal that answers slowly): the
  // repaint it asks for is done once there is a picture, and the answers
  // are not left for the shell. A suspension waits for them.
  for (int sig : {SIGWINCH, SIGCONT, SIGTSTP}) {
    SCOPED_TRACE(strsignal(sig));
    PtyChild child(80, 25, [](int report) {
      Terminal terminal;
      Console console(terminal.start_state(), terminal.display(), terminal.keys());
      say(report, "ready");
      console.write_line("shown", 5);
      console.present(true);
      say(report, keys_until_enter(terminal));
      terminal.restore();
      say(report, "left:" + visible(left_for_the_shell()));
    });
    ASSERT_TRUE(child.started()) << "no pseudo-terminal";
    ASSERT_TRUE(child.wait_for_output("\x1b[6n"));
    kill(child.pid, sig);
    usleep(50 * 1000);
    child.type(answers(5, 1));
    ASSERT_EQ(child.report(), "ready");
    EXPECT_TRUE(child.wait_for_output("shown"));
    child.type("a\r");
    EXPECT_EQ(child.report(), "97 ");
    EXPECT_EQ(child.report(), "left:");
    EXPECT_EQ(child.finish(), 0);
  }
}

TEST(TerminalOnPty, CtrlCWhileTheAnswersAreAwaitedLeavesTheCursorWhereItWas) {
  for (bool answered : {true, false}) {
    SCOPED_TRACE(answered ? "answered after Ctrl-C" : "never answered");
    PtyChild child(80, 25, [](int) { show_and_wait(-1); });
    ASSERT_TRUE(child.started()) << "no pseudo-terminal";
    ASSERT_TRUE(child.wait_for_output("\x1b[6n"));
    kill(child.pid, SIGINT);
    if (answered) child.type(answers(9, 4));
    EXPECT_EQ(child.finish(), 128 + SIGINT);
    // Nothing moved the cursor: the picture had no place yet.
    EXPECT_TRUE(ends_with(child.output, restoring)) << visible(child.output);
    EXPECT_EQ(child.output.find("H"), std::string::npos) << visible(child.output);
    if (answered) {
      // The answer was taken before the run ended, not left for the shell.
      const int slave = open(ptsname(child.master), O_RDONLY | O_NOCTTY | O_NONBLOCK);
      int waiting = -1;
      ASSERT_EQ(ioctl(slave, FIONREAD, &waiting), 0);
      close(slave);
      EXPECT_EQ(waiting, 0);
    }
  }
}

TEST(TerminalOnPty, OnlyTheKeyboardsOwnTerminalIsAsked) {
  // Standard output is another terminal: its answer could never reach the
  // keyboard, and would be typed into that terminal's shell.
  int other_master = -1, other_slave = -1;
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 30;
  ASSERT_EQ(openpty(&other_master, &other_slave, nullptr, nullptr, &ws), 0);
  PtyChild child(80, 25, [other_slave](int report) {
    dup2(other_slave, STDOUT_FILENO);
    Terminal terminal;
    Console console(terminal.start_state(), terminal.display(), terminal.keys());
    console.write_line("shown", 5);
    console.present(true);
    const StartState s = terminal.start_state();
    terminal.restore();
    say(report, std::to_string(s.cursor_column) + "," + std::to_string(s.cursor_row));
  });
  close(other_slave);
  ASSERT_TRUE(child.started()) << "no pseudo-terminal";
  // Placed without asking: the cursor taken to be on the last of 30 rows.
  EXPECT_EQ(child.report(), "0,24");
  EXPECT_EQ(child.finish(), 0);
  std::string other;
  char buf[4096];
  for (pollfd p{other_master, POLLIN, 0}; poll(&p, 1, 100) > 0;) {
    const ssize_t n = read(other_master, buf, sizeof buf);
    if (n <= 0) break;
    other.append(buf, static_cast<std::size_t>(n));
  }
  close(other_master);
  EXPECT_NE(other.find("shown"), std::string::npos) << "the picture went elsewhere";
  EXPECT_EQ(other.find("\x1b[6n"), std::string::npos);
  EXPECT_EQ(other.find("\x1b[c"), std::string::npos);
  EXPECT_EQ(child.output.find("\x1b[6n"), std::string::npos);
}

TEST(TerminalOnPty, NothingTypedForTheShellIsTaken) {
  // On a terminal that never answers, and on one that answers: keys typed
  // in one burst with the Enter that ends the wait, or before the program
  // set its key mode (where the terminal made Enter an LF), are the
  // shell's beyond that Enter.
  struct {
    const char* what;
    bool before_start;
    bool answering;
  } cases[] = {
      {"typed during the wait, no answers", false, false},
      {"typed during the wait, answers", false, true},
      {"typed before the start", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PtyChild child(80, 25, [&c](int report) {
      if (c.before_start) usleep(500 * 1000);  // the keys come first
      Terminal terminal;
      say(report, "ready");
      say(report, keys_until_enter(terminal));
      terminal.restore();
      say(report, "left:" + visible(left_for_the_shell()));
    });
    ASSERT_TRUE(child.started()) << "no pseudo-terminal";
    if (c.before_start) child.type("x\recho typed-ahead\r");
    if (!c.before_start && c.answering) {
      ASSERT_TRUE(child.wait_for_output("\x1b[6n"));
      child.type(answers(3, 1));
    }
    ASSERT_EQ(child.report(), "ready");
    if (!c.before_start) child.type("x\recho typed-ahead\r");
    EXPECT_EQ(child.report(), "120 ");
    EXPECT_EQ(child.report(), c.before_start ? "left:echo typed-ahead\\x0A" : "left:echo typed-ahead\\x0D");
    EXPECT_EQ(child.finish(), 0);
  }
}

TEST(TerminalOnPty, LineInputGetsEveryLineTypedAndNoAnswer) {
  // The keyboard read as the file, line by line, on a terminal that answers
  // only the device attributes (no cursor report): the first line typed at
  // once belongs to the file.
  PtyChild child(80, 25, [](int report) {
    Terminal terminal;
    say(report, "ready");
    terminal.begin_line_input();
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(STDIN_FILENO, buf, sizeof buf)) > 0;)
      text.append(buf, static_cast<std::size_t>(n));
    terminal.end_line_input();
    say(report, visible(text));
    terminal.restore();
  });
  ASSERT_TRUE(child.started()) << "no pseudo-terminal";
  ASSERT_TRUE(child.wait_for_output("\x1b[6n"));
  child.type("\x1b[?1;2c");
  ASSERT_EQ(child.report(), "ready");
  child.type("first line\r");
  // Ctrl-D ends the input once the terminal reads lines (the line may come
  // just before that, untranslated: it is the file's all the same).
  const long deadline = now_ms() + 3000;
  for (termios t{}; tcgetattr(child.master, &t) == 0 && (t.c_lflag & ICANON) == 0 && now_ms() < deadline;)
    usleep(1000);
  child.type("\x04");
  const std::string text = child.report();
  EXPECT_EQ(text.rfind("first line\\x0", 0), 0u) << text;
  EXPECT_EQ(child.finish(), 0);
  EXPECT_EQ(child.output.find("^["), std::string::npos) << "an answer was echoed";
}

TEST(TerminalOnPty, NothingIsFormattedPerBlock) {
  // The bytes that give the terminal back name the model's cursor, which
  // moves on nearly every block: they are composed without printf.
  PtyChild child(80, 25, [](int report) {
    Terminal terminal;
    Console console(terminal.start_state(), terminal.display(), terminal.keys());
    const long before = formatted_calls.load();
    for (int block = 0; block < 500; ++block) {
      console.write_char(static_cast<std::uint8_t>('a' + block % 26));
      if (block % 70 == 69) console.write_line("", 0);
      console.present(block % 50 == 0);
    }
    const long calls = formatted_calls.load() - before;
    terminal.restore();
    say(report, std::to_string(calls));
  });
  ASSERT_TRUE(child.started()) << "no pseudo-terminal";
  ASSERT_TRUE(child.wait_for_output("\x1b[6n"));
  child.type(answers(1, 1));
  EXPECT_EQ(child.report(), "0");
  EXPECT_EQ(child.finish(), 0);
}

}  // namespace
}  // namespace glimvora::posix
