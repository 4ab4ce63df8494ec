#pragma once
// A program run in a real pseudo-terminal: a tmux server of its own (its own
// socket, no configuration file) with one pane of a chosen size, a shell
// command in it, keys typed with send-keys and the pane read back with
// capture-pane. For tests that need what a user at a terminal would see.
//
//   Tmux::Options o;
//   o.term = "xterm-256color"; o.colorterm = "truecolor";   // per colour mode
//   o.command = "./glimvora ART.ANS";                        // run in o.directory
//   o.prepare = [](const std::string& dir) { /* put files in place */ };
//   Tmux t(o);                     // 80 x 25 pane, own socket, -f /dev/null
//   t.wait_for("text");            // visible pane contains it (or timeout)
//   t.wait_stable();               // no change for 300 ms; returns the pane
//   t.send_keys({"Up", "Enter"});  // tmux key names; send_text for literal text
//   t.capture_cells();             // rows of cells with colours (capture-pane -e)
//   t.capture_cells(false, true);  // the same with the blanks at the rows' ends (-N)
//   t.rows(true);                  // plain rows, scrollback included (-S -)
//   t.wait_exit();                 // the command's exit status
//   // the server is killed and the directory removed with t
//
// Skip a test where Tmux::unavailable_reason() is not empty.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace glimvora::testing {

// The output and exit status of a program run to its end.
struct ProcessResult {
  int status = -1;  // exit status, or 128 + N after signal N
  std::string output;
};

// Runs argv[0] (looked up in PATH) with its standard output captured and
// standard input from /dev/null.
inline ProcessResult run_process(const std::vector<std::string>& argv) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ProcessResult result;
  std::array<char, 4096> buffer;
  for (;;) {
    const ssize_t n = ::read(out[0], buffer.data(), buffer.size());
    if (n > 0) {
      result.output.append(buffer.data(), static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(out[0]);
  int raw = 0;
  while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return result;
}

// Quotes a text for sh.
inline std::string shell_quote(const std::string& text) {
  std::string quoted(1, '\'');
  for (char c : text) {
    if (c == '\'') {
      quoted.append("'\\''");
    } else {
      quoted.push_back(c);
    }
  }
  quoted.push_back('\'');
  return quoted;
}

// A colour as the pane holds it: the terminal's default, an entry of the
// 256-colour palette, or 24-bit.
struct PaneColour {
  enum class Kind : std::uint8_t { Default, Palette, Rgb };
  Kind kind = Kind::Default;
  std::uint32_t value = 0;  // palette index, or 0xRRGGBB
  friend bool operator==(PaneColour, PaneColour) = default;
};

inline std::ostream& operator<<(std::ostream& os, PaneColour c) {
  switch (c.kind) {
    case PaneColour::Kind::Default: return os << "default";
    case PaneColour::Kind::Palette: return os << "palette " << c.value;
    case PaneColour::Kind::Rgb: {
      std::ostringstream hex;
      hex << std::hex << c.value;
      return os << "rgb #" << hex.str();
    }
  }
  return os;
}

// One cell of a captured pane: its text (one UTF-8 character) and style.
struct PaneCell {
  std::string text = " ";
  PaneColour foreground;
  PaneColour background;
  bool blink = false;
  bool bold = false;
};

// The rows of `capture-pane -e -p` output as cells. The style carries from
// row to row, as tmux writes it; a row ends at its last written glyph.
inline std::vector<std::vector<PaneCell>> parse_styled_capture(const std::string& captured) {
  std::vector<std::vector<PaneCell>> rows(1);
  PaneCell style;
  auto colour_from = [](const std::vector<int>& p, std::size_t& i) {
    PaneColour c;
    if (i + 1 < p.size() && p[i + 1] == 5 && i + 2 < p.size()) {
      c = {PaneColour::Kind::Palette, static_cast<std::uint32_t>(p[i + 2])};
      i += 2;
    } else if (i + 1 < p.size() && p[i + 1] == 2 && i + 4 < p.size()) {
      c = {PaneColour::Kind::Rgb, static_cast<std::uint32_t>((p[i + 2] << 16) | (p[i + 3] << 8) | p[i + 4])};
      i += 4;
    }
    return c;
  };
  std::size_t i = 0;
  while (i < captured.size()) {
    const unsigned char ch = static_cast<unsigned char>(captured[i]);
    if (ch == '\n') {
      rows.emplace_back();
      ++i;
    } else if (ch == 0x1b && i + 1 < captured.size() && captured[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < captured.size() && !(captured[end] >= 0x40 && captured[end] <= 0x7e)) ++end;
      if (end < captured.size() && captured[end] == 'm') {
        std::vector<int> p;
        std::string number;
        for (std::size_t k = i + 2; k <= end; ++k) {
          if (captured[k] == ';' || captured[k] == ':' || k == end) {
            p.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
            number.clear();
          } else {
            number += captured[k];
          }
        }
        for (std::size_t k = 0; k < p.size(); ++k) {
          const int n = p[k];
          if (n == 0)
            style = PaneCell{};
          else if (n == 1)
            style.bold = true;
          else if (n == 22)
            style.bold = false;
          else if (n == 5)
            style.blink = true;
          else if (n == 25)
            style.blink = false;
          else if (n >= 30 && n <= 37)
            style.foreground = {PaneColour::Kind::Palette, static_cast<std::uint32_t>(n - 30)};
          else if (n >= 90 && n <= 97)
            style.foreground = {PaneColour::Kind::Palette, static_cast<std::uint32_t>(n - 90 + 8)};
          else if (n == 39)
            style.foreground = {};
          else if (n >= 40 && n <= 47)
            style.background = {PaneColour::Kind::Palette, static_cast<std::uint32_t>(n - 40)};
          else if (n >= 100 && n <= 107)
            style.background = {PaneColour::Kind::Palette, static_cast<std::uint32_t>(n - 100 + 8)};
          else if (n == 49)
            style.background = {};
          else if (n == 38)
            style.foreground = colour_from(p, k);
          else if (n == 48)
            style.background = colour_from(p, k);
        }
      }
      i = end + 1;
    } else {
      // One UTF-8 character.
      std::size_t length = ch < 0x80 ? 1 : ch >= 0xf0 ? 4 : ch >= 0xe0 ? 3 : ch >= 0xc0 ? 2 : 1;
      PaneCell cell = style;
      cell.text = captured.substr(i, length);
      rows.back().push_back(cell);
      i += length;
    }
  }
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

// One tmux server with one session and one pane running a shell command.
class Tmux {
 public:
  struct Options {
    int width = 80;
    int height = 25;
    std::string term = "xterm-256color";  // TERM inside the pane
    std::string colorterm;                // COLORTERM inside the pane; empty: unset
    std::string directory;                // working directory; empty: a fresh one
    std::string command;                  // sh command run in the pane
    // Called with the session's directory before the command starts, to put
    // files in place.
    std::function<void(const std::string& dir)> prepare;
  };
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds default_timeout{15000};

  // Empty when tmux can be run here, else why not.
  static std::string unavailable_reason() {
    try {
      const ProcessResult r = run_process({"tmux", "-V"});
      if (r.status == 0) return "";
      return "tmux is not installed (tmux -V gave status " + std::to_string(r.status) + ")";
    } catch (const std::exception& e) {
      return std::string("tmux cannot be started: ") + e.what();
    }
  }

  explicit Tmux(const Options& options) : options_(options) {
    static std::atomic<int> counter{0};
    socket_ = "glimvora-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    char pattern[] = "/tmp/glimvora-tmux-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    if (options_.directory.empty()) options_.directory = dir_;

    if (options_.prepare) options_.prepare(dir_);

    // The pane's command: the test's command with the pane's own TERM and
    // COLORTERM replaced, its exit status kept in a file, then a pause that
    // keeps the pane and its content alive until the server is killed (or,
    // should the test die first, for ten minutes: then the server ends).
    std::ofstream script(dir_ + "/pane.sh");
    // Ctrl-C ends the program in the pane, not the script that records its
    // status (a trap is reset for the programs the script starts).
    script << "trap : INT\n";
    script << "export TERM=" << shell_quote(options_.term) << "\n";
    if (options_.colorterm.empty()) {
      script << "unset COLORTERM\n";
    } else {
      script << "export COLORTERM=" << shell_quote(options_.colorterm) << "\n";
    }
    script << "cd " << shell_quote(options_.directory) << " || exit 1\n"
           << options_.command << "\n"
           << "echo $? > " << shell_quote(dir_ + "/status.part") << "\n"
           << "mv " << shell_quote(dir_ + "/status.part") << " " << shell_quote(dir_ + "/status") << "\n"
           << "exec sleep 600\n";
    script.close();

    const ProcessResult r = tmux({"start-server",
                                  ";",
                                  "set-option",
                                  "-g",
                                  "status",
                                  "off",
                                  ";",
                                  "set-option",
                                  "-g",
                                  "history-limit",
                                  "5000",
                                  ";",
                                  "new-session",
                                  "-d",
                                  "-s",
                                  "main",
                                  "-x",
                                  std::to_string(options_.width),
                                  "-y",
                                  std::to_string(options_.height),
                                  "sh " + dir_ + "/pane.sh"});
    if (r.status != 0) throw std::runtime_error("tmux new-session failed: " + r.output);
  }

  ~Tmux() {
    try {
      tmux({"kill-server"});
    } catch (...) {
    }
    std::system(("rm -rf " + shell_quote(dir_)).c_str());
  }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // A directory of this session's own, removed with it.
  const std::string& dir() const { return dir_; }

  // Keys by tmux's names: "Enter", "Up", "F1", "C-c", or plain text.
  void send_keys(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"send-keys", "-t", "main"};
    args.insert(args.end(), keys.begin(), keys.end());
    tmux(args);
  }
  // Text typed as it stands, no key names.
  void send_text(const std::string& text) { tmux({"send-keys", "-t", "main", "-l", text}); }

  // The visible pane (`history`: the scrollback too), as text, or with the
  // styles as escape sequences; `whole_rows` keeps the blanks at the ends of
  // rows, which carry their background.
  std::string capture(bool styles = false, bool history = false, bool whole_rows = false) {
    std::vector<std::string> args = {"capture-pane", "-p", "-t", "main"};
    if (styles) args.push_back("-e");
    if (whole_rows) args.push_back("-N");
    if (history) args.insert(args.end(), {"-S", "-"});
    return tmux(args).output;
  }
  std::vector<std::vector<PaneCell>> capture_cells(bool history = false, bool whole_rows = false) {
    return parse_styled_capture(capture(true, history, whole_rows));
  }
  // The pane's rows as plain text, trailing blanks removed.
  std::vector<std::string> rows(bool history = false) {
    std::vector<std::string> lines;
    std::istringstream in(capture(false, history));
    for (std::string line; std::getline(in, line);) {
      line.erase(line.find_last_not_of(' ') + 1);
      lines.push_back(line);
    }
    return lines;
  }

  // Cursor place, 0-based.
  std::pair<int, int> cursor() {
    const std::string out = tmux({"display-message", "-p", "-t", "main", "#{cursor_x} #{cursor_y}"}).output;
    std::istringstream in(out);
    std::pair<int, int> place{-1, -1};
    in >> place.first >> place.second;
    return place;
  }

  // Waits until the visible pane contains `text`; false on timeout.
  bool wait_for(const std::string& text, std::chrono::milliseconds timeout = default_timeout) {
    return wait_until([&] { return capture().find(text) != std::string::npos; }, timeout);
  }
  // Waits until the pane (with styles) stays the same for `quiet`; returns it.
  std::string wait_stable(std::chrono::milliseconds quiet = std::chrono::milliseconds(300),
                          std::chrono::milliseconds timeout = default_timeout) {
    const auto deadline = Clock::now() + timeout;
    std::string last = capture(true);
    auto since = Clock::now();
    while (Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      std::string now = capture(true);
      if (now != last) {
        last = std::move(now);
        since = Clock::now();
      } else if (Clock::now() - since >= quiet) {
        break;
      }
    }
    return last;
  }

  // The command's exit status once it has ended; nothing on timeout.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = default_timeout) {
    std::optional<int> status;
    wait_until([&] { return (status = exit_status()).has_value(); }, timeout);
    return status;
  }
  std::optional<int> exit_status() const {
    std::ifstream in(dir_ + "/status");
    int status = 0;
    if (in >> status) return status;
    return std::nullopt;
  }

  static bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!done()) {
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  ProcessResult tmux(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", "/dev/null"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_process(argv);
  }

 private:
  Options options_;
  std::string socket_;
  std::string dir_;
};

}  // namespace glimvora::testing
