// The terminal backend on a real pseudo-terminal, this test playing the
// terminal: the cursor question at start and where its answer puts the
// picture, an answer too late (swallowed, keys around it kept), the key
// mode while running, and the settings given back when a signal ends it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "console/console.hpp"
#include "posix/terminal.hpp"

namespace glimvora::posix {
using namespace console;
namespace {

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
      // ignored (a test run in the background would have SIGINT ignored).
      for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) signal(sig, SIG_DFL);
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
  // Exit status, or 128 + signal; -1 if it did not end within 5 seconds.
  int finish() {
    int status = 0;
    const long deadline = now_ms() + 5000;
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

TEST(TerminalOnPty, StartsThePictureAtTheReportedCursor) {
  struct {
    int height, row, column;
    std::string start;  // model cursor column,row
  } cases[] = {
      {40, 10, 7, "6,0"},   // room below: the band starts at the cursor
      {40, 30, 1, "0,14"},  // no room: bottom-aligned, band on rows 16-40
      {25, 25, 3, "2,24"},
  };
  for (const auto& c : cases) {
    PtyChild child(80, c.height, [](int report) {
      Terminal terminal;
      const StartState s = terminal.start_state();
      say(report, std::to_string(s.cursor_column) + "," + std::to_string(s.cursor_row));
      terminal.restore();
    });
    ASSERT_TRUE(child.started()) << "no pseudo-terminal";
    ASSERT_TRUE(child.wait_for_output("\x1b[6n")) << "the cursor was not asked for";
    child.type("\x1b[" + std::to_string(c.row) + ";" + std::to_string(c.column) + "R");
    EXPECT_EQ(child.report(), c.start) << c.height << " rows, cursor on row " << c.row;
    EXPECT_EQ(child.finish(), 0);
  }
}

TEST(TerminalOnPty, ALateAnswerIsSwallowedAndKeysAroundItKept) {
  PtyChild child(80, 25, [](int report) {
    Terminal terminal;
    const StartState s = terminal.start_state();
    std::string keys = std::to_string(s.cursor_row) + ":";
    for (int k; (k = terminal.keys().read_key()) != 13 && k != KeySource::no_keyboard;)
      keys += std::to_string(k) + " ";
    say(report, keys);
    terminal.restore();
  });
  ASSERT_TRUE(child.started()) << "no pseudo-terminal";
  ASSERT_TRUE(child.wait_for_output("\x1b[6n"));
  child.type("x");
  // No answer in time: the cursor is taken to be on the last row.
  usleep(400 * 1000);
  child.type("\x1b[3;1Ry\r");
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
    child.type("\x1b[5;1R");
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
    // Colours reset, cursor visible, at the model's cursor: row 2 of the
    // band that starts on row 5.
    const std::string restore = "\x1b[0m\x1b[?25h\x1b[6;1H";
    ASSERT_GE(child.output.size(), restore.size());
    EXPECT_EQ(child.output.substr(child.output.size() - restore.size()), restore) << "signal " << sig;
  }
}

}  // namespace
}  // namespace glimvora::console::posix
