// How the program ends: the terminal given back as it was, statuses, and
// runs without any terminal.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "e2e_support.hpp"

namespace glimvora::e2e {
namespace {

TEST(Exit, TerminalSettingsAreAsBeforeAfterEveryEnd) {
  GLIMVORA_REQUIRE_TMUX();
  struct {
    const char* what;
    std::vector<std::string> arguments;
    const char* redirect;
    std::vector<std::string> keys;  // once the picture is there; none: it ends by itself
    int status;
    bool deleted;
    const char* shows;  // on the screen at the end
  } cases[] = {
      {"Enter", {"/T", "ART.ANS"}, "", {"Enter"}, 0, true, "end"},
      {"Ctrl-C", {"/T", "ART.ANS"}, "", {"C-c"}, 128 + SIGINT, false, "end"},
      {"standard output closed", {"/T", "ART.ANS"}, " >&-", {}, 1, false, ""},
      // A directory as standard input.
      {"read error", {"/T"}, " < .", {}, 21, false, "Runtime error 21 reading standard input"},
      {"open failure", {"/T", "MISSING.ANS"}, "", {}, 1, false, "problem trying to open MISSING"},
  };
  std::vector<std::unique_ptr<Tmux>> panes;
  for (const auto& c : cases) {
    panes.push_back(std::make_unique<Tmux>(with_art(pane(
        "stty -g > before; " + viewer(c.arguments) + c.redirect + "; s=$?; stty -g > after; (exit $s)"))));
  }
  for (std::size_t i = 0; i < panes.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.what);
    Tmux& t = *panes[i];
    if (!c.keys.empty()) {
      ASSERT_TRUE(t.wait_for("end")) << t.capture();
      EXPECT_FALSE(t.exit_status().has_value());
      t.send_keys(c.keys);
    }
    EXPECT_EQ(t.wait_exit(), c.status);
    EXPECT_EQ(exists(t.dir() + "/ART.ANS"), !c.deleted);
    EXPECT_NE(t.capture().find(c.shows), std::string::npos) << t.capture();
    const std::string before = read_file(t.dir() + "/before");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(read_file(t.dir() + "/after"), before);
  }
}

TEST(Exit, TheNextLineStartsAtColumn1BelowWhatWasShownOnEveryWayOut) {
  GLIMVORA_REQUIRE_TMUX();
  // The shell's cursor stands past column 1 when the program starts, so the
  // model's cursor does too; what runs next writes "next".
  struct {
    const char* what;
    std::vector<std::string> arguments;
    const char* redirect;
    std::vector<std::string> keys;  // once "xyz" is shown; none: it ends by itself
    const char* above_next;         // the row just above "next"
  } cases[] = {
      {"Enter", {"XYZ.ANS"}, "", {"Enter"}, "   xyz"},
      {"Ctrl-C", {"XYZ.ANS"}, "", {"C-c"}, "   xyz"},
      {"a Runtime error line", {"/T"}, " < .", {}, "Runtime error 21 reading standard input: Is a directory"},
      {"the usage screen", {}, "", {}, ""},
      {"the open-failure screen",
       {"MISSING.ANS"},
       "",
       {},
       "Please to check that the filename is correct and if the file exists."},
  };
  std::vector<std::unique_ptr<Tmux>> panes;
  for (const auto& c : cases) {
    Tmux::Options options = pane("printf abc; " + viewer(c.arguments) + c.redirect + "; echo next");
    options.prepare = [](const std::string& dir) { std::ofstream(dir + "/XYZ.ANS") << "xyz"; };
    panes.push_back(std::make_unique<Tmux>(options));
  }
  for (std::size_t i = 0; i < panes.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.what);
    Tmux& t = *panes[i];
    if (!c.keys.empty()) {
      ASSERT_TRUE(t.wait_for("xyz")) << t.capture();
      t.send_keys(c.keys);
    }
    ASSERT_TRUE(t.wait_exit().has_value());
    ASSERT_TRUE(t.wait_for("next")) << t.capture();
    // With the scrollback: where the picture painted the shell's row, that
    // row went up first.
    const auto rows = t.rows(true);
    EXPECT_EQ(rows[0], "abc") << "the shell's row was painted over";
    const auto next = std::find(rows.begin(), rows.end(), "next");
    ASSERT_NE(next, rows.end()) << "\"next\" is not on a row of its own:\n" << t.capture();
    ASSERT_NE(next, rows.begin());
    EXPECT_EQ(*(next - 1), c.above_next) << t.capture();
  }
}

TEST(Exit, AFullScreenPictureKeepsItsLastRowWholeWhenTheNextCommandWrites) {
  GLIMVORA_REQUIRE_TMUX();
  Tmux t(pane(viewer({fixture("full_screen_80x25.ans")}) + "; echo after"));
  ASSERT_TRUE(t.wait_for("row 25")) << t.capture();
  t.wait_stable();
  // The model's cursor stands at column 81 after the bottom-right glyph.
  t.send_keys({"Enter"});
  ASSERT_EQ(t.wait_exit(), 0);
  ASSERT_TRUE(t.wait_for("after")) << t.capture();
  // Row n of the fixture: "row n ", 72 shade glyphs (0xB0 + n % 3), "#".
  auto fixture_row = [](int n, const char* shade) {
    std::string row = "row " + std::to_string(n) + " ";
    for (int i = 0; i < 72; ++i) row += shade;
    return row + "#";
  };
  const auto all = t.rows(true);
  const auto last = std::find(all.begin(), all.end(), fixture_row(25, "▒"));
  ASSERT_NE(last, all.end()) << "the last row is not whole:\n" << t.capture(false, true);
  ASSERT_NE(last, all.begin());
  EXPECT_EQ(*(last - 1), fixture_row(24, "░"));
  ASSERT_NE(last + 1, all.end());
  EXPECT_EQ(*(last + 1), "after");
}

// A run with no terminal at all: a session of its own, standard input and
// output not terminals.
struct Detached {
  int status = -1;
  bool ended = false;
  std::string output;
  std::string errors;
};

// Standard error a pipe whose reader has gone, with `errors_closed`.
Detached run_detached(const std::vector<std::string>& arguments, const std::string& input, bool close_output,
                      bool errors_closed, const std::string& dir) {
  const std::string out_path = dir + "/out";
  const std::string err_path = dir + "/err";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    const int in = ::open(input.c_str(), O_RDONLY);
    ::dup2(in, STDIN_FILENO);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, STDOUT_FILENO);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(err, STDERR_FILENO);
    int gone[2];
    if (errors_closed && ::pipe(gone) == 0) {
      ::close(gone[0]);
      ::dup2(gone[1], STDERR_FILENO);
    }
    // Closed last, so that no file opened here takes its number.
    if (close_output) ::close(STDOUT_FILENO);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    std::vector<std::string> argv = {program()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  Detached result;
  int raw = 0;
  result.ended = Tmux::wait_until([&] { return ::waitpid(pid, &raw, WNOHANG) == pid; },
                                  std::chrono::milliseconds(10000));
  if (!result.ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &raw, 0);
  }
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  result.output = read_file(out_path);
  result.errors = read_file(err_path);
  return result;
}

TEST(Exit, WithoutATerminalTheRunEndsAndDeletesNothing) {
  struct {
    const char* what;
    std::vector<std::string> arguments;
    const char* input;  // relative to the directory of the run
    bool close_output;
    bool errors_closed;  // the line cannot be written: the status stays
    int status;          // -1: any but 0
    const char* errors_start;
  } cases[] = {
      {"view mode", {"ART.ANS"}, "/dev/null", false, false, 0, ""},
      {"delete mode", {"/T", "ART.ANS"}, "/dev/null", false, false, 1, "glimvora: ART.ANS not deleted"},
      {"standard input a directory", {"/T"}, ".", false, false, 21, "Runtime error 21 "},
      {"standard output closed", {"/T", "ART.ANS"}, "/dev/null", true, false, -1, ""},
      {"delete mode, standard error gone", {"/T", "ART.ANS"}, "/dev/null", false, true, 1, ""},
      {"standard input a directory, standard error gone", {"/T"}, ".", false, true, 21, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    char pattern[] = "/tmp/glimvora-detached-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    copy_file(fixture("colours_moves_erases.ans"), dir + "/ART.ANS");
    const std::string input = c.input[0] == '/' ? c.input : dir + "/" + c.input;
    const Detached r = run_detached(c.arguments, input, c.close_output, c.errors_closed, dir);
    EXPECT_TRUE(r.ended) << "it hung";
    if (c.status >= 0) {
      EXPECT_EQ(r.status, c.status) << r.errors;
    } else {
      EXPECT_NE(r.status, 0);
    }
    EXPECT_TRUE(exists(dir + "/ART.ANS"));
    EXPECT_EQ(r.errors.rfind(c.errors_start, 0), 0u) << r.errors;
    // One line at most.
    EXPECT_LE(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    if (c.status == 0) {
      EXPECT_NE(r.output.find("end"), std::string::npos);
    }
    std::system(("rm -rf " + testing::shell_quote(dir)).c_str());
  }
}

}  // namespace
}  // namespace glimvora::e2e
