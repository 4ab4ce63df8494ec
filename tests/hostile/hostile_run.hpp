#pragma once
// The program run in a tmux pane as a hostile case needs it: its process id
// known, its exit status, standard error and the terminal settings before and
// after kept in the session's directory, optionally as an unprivileged user.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/tmux.hpp"

namespace glimvora::hostile {

using testing::shell_quote;
using testing::Tmux;
using namespace std::chrono_literals;

#define GLIMVORA_REQUIRE_TMUX()                                                                \
  do {                                                                                         \
    if (const std::string why = ::glimvora::testing::Tmux::unavailable_reason(); !why.empty()) \
      GTEST_SKIP() << why;                                                                     \
  } while (0)

inline std::string program() { return GLIMVORA_BINARY_DIR "/glimvora"; }

// The uid and gid that unprivileged runs take.
constexpr int nobody = 65534;

// Empty when this machine can run the program as an unprivileged user.
inline std::string unprivileged_unavailable() {
  if (::geteuid() != 0) return "not root, so setpriv cannot switch to an unprivileged user";
  const auto r = testing::run_process(
      {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "test", "-x", program()});
  if (r.status != 0) return "the program is not executable by uid 65534 (" + program() + ")";
  return "";
}

inline bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct RunOptions {
  std::vector<std::string> arguments{};
  bool unprivileged = false;
  std::string input{};  // a file for standard input (sh redirection target), or empty
  // Standard output a pipe whose reader has already gone.
  bool output_closed_pipe = false;
  // The pane's shell runs the program as a job of its own, as an interactive
  // shell does, so Ctrl-Z stops it; a stopped job is brought back with `fg`
  // once the test calls resume().
  bool job_control = false;
  // The program starts as a background job of a shell with job control,
  // which brings it to the foreground (`fg`) a moment later.
  bool start_in_background = false;
  // sh commands run just before the program in its own shell (a ulimit).
  std::string limits{};
  // Standard output to this file in the session's directory.
  std::string output_file{};
  int width = 80;
  int height = 25;
  // Files put in place in the session's directory, which is also the
  // working directory of the run.
  std::function<void(const std::string& dir)> prepare{};
  // sh commands run in the pane before the program (a writer for a FIFO).
  std::string before{};
};

class HostileRun {
 public:
  explicit HostileRun(const RunOptions& o) : width_(o.width), tmux_(options(o)) {}
  int width() const { return width_; }

  const std::string& dir() const { return tmux_.dir(); }
  Tmux& tmux() { return tmux_; }

  // The program's process id, once it has started.
  pid_t pid() {
    pid_t pid = 0;
    Tmux::wait_until([&] { return (std::ifstream(dir() + "/pid") >> pid) && pid > 0; }, 10s);
    return pid;
  }
  // Its exit status (128 + N after signal N); nothing if it has not ended.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = 15s) {
    std::optional<int> code;
    Tmux::wait_until(
        [&] {
          int value = 0;
          if (!exists(dir() + "/done") || !(std::ifstream(dir() + "/code") >> value)) return false;
          code = value;
          return true;
        },
        timeout);
    return code;
  }
  bool running() { return !exists(dir() + "/done"); }
  std::string errors() const { return read_file(dir() + "/stderr"); }
  std::string stty_before() const { return read_file(dir() + "/stty.before"); }
  std::string stty_after() const { return read_file(dir() + "/stty.after"); }
  void signal(int sig) { ::kill(pid(), sig); }
  // With job_control: the shell brings the stopped program back (`fg`, SIGCONT).
  void resume() { write_file(dir() + "/resume", ""); }

  // A flag of the pane's terminal as tmux keeps it (cursor_flag, wrap_flag...).
  std::string pane_flag(const std::string& name) {
    return trim(tmux_.tmux({"display-message", "-p", "-t", "main", "#{" + name + "}"}).output);
  }
  // Whether the program's process is gone (ended, whatever the shell did since).
  bool gone() {
    const pid_t p = pid();
    return p > 0 && ::kill(p, 0) != 0 && errno == ESRCH;
  }

  // The pane's terminal, as the program sees it now (stty -g).
  std::string tty() {
    return trim(tmux_.tmux({"display-message", "-p", "-t", "main", "#{pane_tty}"}).output);
  }
  std::string stty_now(bool all = false) {
    return trim(testing::run_process({"stty", "-F", tty(), all ? "-a" : "-g"}).output);
  }
  // Output written to the pane as if by another program (to wipe it).
  void write_to_terminal(const std::string& bytes) {
    const int fd = ::open(tty().c_str(), O_WRONLY | O_NOCTTY);
    if (fd < 0) return;
    [[maybe_unused]] const auto n = ::write(fd, bytes.data(), bytes.size());
    ::close(fd);
  }
  // The process state letter from /proc (R, S, T...), or 0 when it is gone.
  char state() {
    std::ifstream in("/proc/" + std::to_string(pid()) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    const auto close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
  }
  // How far the program has read the named file, or -1 if it has no such
  // file open.
  long long read_offset(const std::string& path) {
    const std::string proc = "/proc/" + std::to_string(pid());
    for (int fd = 0; fd < 64; ++fd) {
      char target[4096];
      const ssize_t n = ::readlink((proc + "/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
      if (n <= 0 || std::string(target, static_cast<std::size_t>(n)) != path) continue;
      std::ifstream info(proc + "/fdinfo/" + std::to_string(fd));
      std::string key;
      long long pos = -1;
      info >> key >> pos;
      return pos;
    }
    return -1;
  }
  // Resident size in kB from /proc, or -1.
  long resident_kb() {
    std::ifstream in("/proc/" + std::to_string(pid()) + "/status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
  }

 private:
  static std::string trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
  }

  static Tmux::Options options(const RunOptions& o) {
    Tmux::Options t;
    t.width = o.width;
    t.height = o.height;
    t.prepare = [o](const std::string& dir) {
      // Unprivileged runs must reach the files the case puts here.
      if (o.unprivileged) ::chmod(dir.c_str(), 0755);
      if (o.prepare) o.prepare(dir);
    };
    // The pane's shell outlives the signals the cases send, and keeps the
    // status, standard error and settings in its directory ($PWD).
    // Standard error is redirected inside, so what the shell itself says of
    // the way the program ended goes to the pane, not into the file.
    std::string run = "sh -c '" + (o.limits.empty() ? "" : o.limits + "; ") +
                      "echo $$ > \"$0\"/pid; exec \"$@\" 2> \"$0\"/stderr' \"$PWD\"";
    if (o.unprivileged) run += " setpriv --reuid=65534 --regid=65534 --clear-groups";
    for (const std::string& word : [&] {
           std::vector<std::string> words = {program()};
           words.insert(words.end(), o.arguments.begin(), o.arguments.end());
           return words;
         }()) {
      run.push_back(' ');
      run.append(shell_quote(word));
    }
    if (!o.input.empty()) run.append(" < ").append(shell_quote(o.input));
    if (!o.output_file.empty()) run.append(" > ").append(shell_quote(o.output_file));
    if (o.start_in_background) {
      run += " &\nsleep 0.3\nfg > /dev/null; echo $? > \"$PWD/code\"";
    } else if (o.job_control) {
      run +=
          "\ns=$?\n"
          "while [ $s -eq 148 ]; do\n"
          "  until [ -e \"$PWD/resume\" ]; do sleep 0.05; done; rm -f \"$PWD/resume\"\n"
          "  fg > /dev/null; s=$?\n"
          "done\n"
          "echo $s > \"$PWD/code\"";
    } else {
      run += "; echo $? > \"$PWD/code\"";
    }
    if (o.output_closed_pipe) run = std::string("{ sleep 0.5; ").append(run).append("; } | true");
    t.command = std::string(o.job_control || o.start_in_background ? "set -m\n" : "") +
                "trap 'true' INT TERM HUP\n"
                "stty -g > \"$PWD/stty.before\"\n" +
                o.before + "\n" + run + "\n" +
                "stty -g > \"$PWD/stty.after\" 2>/dev/null\n"
                // Written in whatever colours the program left the terminal in.
                "printf '\\n[end]'\n"
                ": > \"$PWD/done\"";
    return t;
  }

  int width_;
  Tmux tmux_;
};

// Expects the settings after the run to be the settings before it, and the
// cursor visible.
inline void expect_terminal_restored(HostileRun& run) {
  const std::string before = run.stty_before();
  ASSERT_FALSE(before.empty()) << "no settings were kept before the run";
  EXPECT_EQ(run.stty_after(), before) << "terminal settings changed by the run";
  EXPECT_EQ(run.tmux().tmux({"display-message", "-p", "-t", "main", "#{cursor_flag}"}).output, "1\n")
      << "the cursor was left hidden";
  // The text written after the run comes in the terminal's own colours
  // (where the pane is wide enough for it).
  if (run.width() < 5) return;
  bool found = false;
  for (const auto& row : run.tmux().capture_cells()) {
    std::size_t at = 0;
    while (at + 5 <= row.size() &&
           !(row[at].text == "[" && row[at + 1].text == "e" && row[at + 4].text == "]"))
      ++at;
    if (at + 5 > row.size()) continue;
    found = true;
    const auto& cell = row[at];
    EXPECT_TRUE(cell.foreground == testing::PaneColour{} && cell.background == testing::PaneColour{} &&
                !cell.blink && !cell.bold)
        << "colours not reset: " << cell.foreground << " on " << cell.background;
  }
  EXPECT_TRUE(found) << "the text after the run is not on the screen";
}

}  // namespace glimvora::hostile
