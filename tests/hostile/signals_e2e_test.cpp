// Signals, suspension, resizing, limits, a stalled, lost or closed output
// and a lost keyboard with the real program in a real terminal.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "hostile_run.hpp"

namespace glimvora::hostile {
namespace {

const std::string art = "\x1b[1;33mPICTURE\x1b[0m shown\r\n";

// ART.ANS, and big.ans: the picture, then gigabytes of NUL bytes (a sparse
// file), so the display is still running when a signal comes.
void put_files(const std::string& dir) {
  write_file(dir + "/ART.ANS", art);
  // Blinking yellow on blue from there on: the terminal is drawing in those
  // colours when the signal comes.
  write_file(dir + "/big.ans", art + "\x1b[1;5;33;44m");
  if (::truncate((dir + "/big.ans").c_str(), 8L << 30) != 0) write_file(dir + "/big.ans", art);
  write_file(dir + "/other.ans", art);
}

bool raw_mode(const std::string& settings) {
  return settings.find("-icanon") != std::string::npos && settings.find("-echo ") != std::string::npos;
}

TEST(Signals, EndTheRunWithTheTerminalRestoredAndNothingDeleted) {
  GLIMVORA_REQUIRE_TMUX();
  struct {
    int sig;
    bool during_display;
    bool delete_mode;
  } cases[] = {
      {SIGINT, true, false},
      {SIGINT, true, true},
      {SIGINT, false, false},
      {SIGINT, false, true},
      {SIGTERM, true, false},
      {SIGTERM, true, true},
      {SIGTERM, false, false},
      {SIGTERM, false, true},
      {SIGHUP, true, false},
      {SIGHUP, true, true},
      {SIGHUP, false, false},
      {SIGHUP, false, true},
      // Every other signal that would end the program ends it the same way.
      {SIGUSR1, true, true},
      {SIGXCPU, true, true},
      {SIGUSR2, false, true},
      {SIGALRM, false, true},
      {SIGPWR, false, true},
      {SIGVTALRM, false, true},
      {SIGPROF, false, true},
      {SIGRTMIN + 2, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << strsignal(c.sig) << (c.during_display ? " during the display" : " during the wait")
                 << (c.delete_mode ? ", delete mode" : ""));
    const std::string name = c.during_display ? "big.ans" : "ART.ANS";
    std::vector<std::string> arguments = {name};
    if (c.delete_mode) arguments.insert(arguments.begin(), "/T");
    HostileRun run({.arguments = arguments, .prepare = put_files});
    run.pid();
    // The NUL bytes of big.ans scroll the picture away at once.
    if (!c.during_display) {
      ASSERT_TRUE(run.tmux().wait_for("PICTURE shown", 5s)) << run.tmux().capture();
    }
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(run.running()) << "the run ended before the signal";
    if (c.during_display) {
      const long long offset = run.read_offset(run.dir() + "/big.ans");
      EXPECT_TRUE(offset > 0 && offset < (8LL << 30)) << "not in the middle of the file: " << offset;
      bool coloured = false;
      // -N keeps the blanks at the ends of rows, which carry the colours here.
      const auto pane = run.tmux().tmux({"capture-pane", "-p", "-e", "-N", "-t", "main"}).output;
      for (const auto& row : testing::parse_styled_capture(pane))
        for (const auto& cell : row) coloured = coloured || !(cell.background == testing::PaneColour{});
      EXPECT_TRUE(coloured) << "the terminal is not drawing in the picture's colours";
    }
    if (c.sig == SIGINT) {
      run.tmux().send_keys({"C-c"});  // from the keyboard, as a user sends it
    } else {
      run.signal(c.sig);
    }
    ASSERT_EQ(run.wait_exit(5s), 128 + c.sig) << run.errors();
    EXPECT_TRUE(exists(run.dir() + "/" + name));
    EXPECT_TRUE(exists(run.dir() + "/other.ans"));
    if (!c.during_display) {
      EXPECT_TRUE(run.tmux().wait_for("PICTURE shown", 1s)) << "the picture did not stay";
    }
    EXPECT_EQ(run.errors(), "");
    expect_terminal_restored(run);
  }
}

TEST(Signals, SuspendAndResumeDuringTheWaitBringBackThePictureAndTheKeyMode) {
  GLIMVORA_REQUIRE_TMUX();
  HostileRun run({.arguments = {"/T", "ART.ANS"}, .job_control = true, .prepare = put_files});
  ASSERT_TRUE(run.tmux().wait_for("PICTURE shown", 5s)) << run.tmux().capture();
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(raw_mode(run.stty_now(true)));
  // No glyph the terminal draws wider than the viewer counts can wrap the
  // last row and scroll the picture.
  EXPECT_EQ(run.pane_flag("wrap_flag"), "0") << "autowrap is on while the picture is shown";

  run.tmux().send_keys({"C-z"});
  ASSERT_TRUE(Tmux::wait_until([&] { return run.state() == 'T'; }, 5s)) << "not stopped: " << run.state();
  EXPECT_EQ(run.stty_now(), run.stty_before().substr(0, run.stty_before().size() - 1))
      << "the terminal was not given back while stopped";
  EXPECT_EQ(run.pane_flag("wrap_flag"), "1") << "autowrap was not given back while stopped";
  // Something else draws over the picture while the program is stopped.
  run.write_to_terminal("\x1b[H\x1b[2Jsomething else");
  ASSERT_TRUE(run.tmux().wait_for("something else", 2s));

  run.resume();  // fg: SIGCONT, and the terminal handed back to it
  EXPECT_TRUE(run.tmux().wait_for("PICTURE shown", 5s)) << "the picture was not shown again:\n"
                                                        << run.tmux().capture();
  EXPECT_TRUE(Tmux::wait_until([&] { return raw_mode(run.stty_now(true)); }, 2s))
      << "keys are read in line mode again";
  EXPECT_EQ(run.pane_flag("wrap_flag"), "0") << "autowrap is on again after the resume";
  EXPECT_TRUE(run.running());
  run.tmux().send_keys({"Enter"});
  ASSERT_EQ(run.wait_exit(), 0) << run.errors();
  EXPECT_FALSE(exists(run.dir() + "/ART.ANS"));
  expect_terminal_restored(run);
  EXPECT_EQ(run.pane_flag("wrap_flag"), "1") << "autowrap was not given back";
}

TEST(Signals, AJobStartedInTheBackgroundShowsThePictureWhenBroughtToTheFront) {
  GLIMVORA_REQUIRE_TMUX();
  // It stops as soon as it sets the key mode from the background; `fg`
  // resumes it, and the resume's repaint comes before there is a picture.
  HostileRun run({.arguments = {"/T", "ART.ANS"}, .start_in_background = true, .prepare = put_files});
  ASSERT_TRUE(run.tmux().wait_for("PICTURE shown", 5s)) << run.tmux().capture();
  EXPECT_TRUE(Tmux::wait_until([&] { return raw_mode(run.stty_now(true)); }, 2s));
  EXPECT_TRUE(run.running());
  run.tmux().send_keys({"Enter"});
  ASSERT_EQ(run.wait_exit(), 0) << run.errors() << run.tmux().capture();
  EXPECT_FALSE(exists(run.dir() + "/ART.ANS"));
  expect_terminal_restored(run);
  // No answer of the terminal's reached the shell.
  EXPECT_EQ(run.tmux().capture().find("not found"), std::string::npos) << run.tmux().capture();
}

TEST(Signals, EndTheRunAtOnceWhileTheTerminalTakesNoOutput) {
  GLIMVORA_REQUIRE_TMUX();
  // The terminal's output is suspended (a stalled terminal, Scroll Lock)
  // while the picture draws: the program sits in a write that cannot end.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    HostileRun run({.arguments = {"/T", "big.ans"}, .prepare = put_files});
    run.pid();
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(run.running()) << "the run ended before the signal";
    const int tty = ::open(run.tty().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(tty, 0);
    ASSERT_EQ(::tcflow(tty, TCOOFF), 0);
    std::this_thread::sleep_for(300ms);
    if (sig == SIGINT) {
      run.tmux().send_keys({"C-c"});
    } else {
      run.signal(sig);
    }
    const bool ended = Tmux::wait_until([&] { return run.gone(); }, 2s);
    const std::string settings = run.stty_now();
    ::tcflow(tty, TCOON);
    ::close(tty);
    EXPECT_TRUE(ended) << "the run did not end while the terminal took no output";
    EXPECT_EQ(settings, run.stty_before().substr(0, run.stty_before().size() - 1))
        << "the settings did not come back while the terminal took no output";
    ASSERT_EQ(run.wait_exit(5s), 128 + sig) << run.errors();
    EXPECT_TRUE(exists(run.dir() + "/big.ans"));
    EXPECT_EQ(run.stty_after(), run.stty_before());
  }
}

TEST(Limits, AFileSizeLimitIsALostOutputAndACpuLimitEndsTheRunByItsSignal) {
  GLIMVORA_REQUIRE_TMUX();
  struct {
    const char* limits;
    const char* output_file;
    int status;
  } cases[] = {
      // The output to a file stops at the limit: status 1, as for any output
      // that went away.
      {"ulimit -f 10", "out.bin", 1},
      {"ulimit -S -t 1", "", 128 + SIGXCPU},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limits);
    HostileRun run({.arguments = {"/T", "big.ans"},
                    .limits = c.limits,
                    .output_file = c.output_file,
                    .prepare = put_files});
    ASSERT_EQ(run.wait_exit(20s), c.status) << run.errors();
    EXPECT_EQ(run.errors(), "");
    EXPECT_TRUE(exists(run.dir() + "/big.ans"));
    expect_terminal_restored(run);
  }
}

TEST(Signals, AResizeDuringTheWaitRepaintsThePictureOnTheBottomRows) {
  GLIMVORA_REQUIRE_TMUX();
  HostileRun run({.arguments = {"ART.ANS"}, .prepare = put_files});
  ASSERT_TRUE(run.tmux().wait_for("PICTURE shown", 5s)) << run.tmux().capture();
  run.write_to_terminal("\x1b[H\x1b[2J");
  ASSERT_TRUE(
      Tmux::wait_until([&] { return run.tmux().capture().find("PICTURE") == std::string::npos; }, 2s));
  run.tmux().tmux({"resize-window", "-t", "main", "-x", "100", "-y", "40"});
  ASSERT_TRUE(run.tmux().wait_for("PICTURE shown", 5s)) << "not repainted:\n" << run.tmux().capture();
  const auto rows = run.tmux().rows();
  ASSERT_EQ(rows.size(), 40u);
  EXPECT_EQ(rows[40 - 25], "PICTURE shown")
      << "the model's first row stands on the first of the bottom 25 rows";
  run.tmux().send_keys({"Enter"});
  ASSERT_EQ(run.wait_exit(), 0) << run.errors();
  expect_terminal_restored(run);
}

TEST(Output, AClosedPipeEndsTheRunWithAFailureAndDeletesNothing) {
  GLIMVORA_REQUIRE_TMUX();
  for (bool delete_mode : {false, true}) {
    SCOPED_TRACE(delete_mode ? "delete mode" : "view mode");
    std::vector<std::string> arguments = {"ART.ANS"};
    if (delete_mode) arguments.insert(arguments.begin(), "/T");
    HostileRun run({.arguments = arguments, .output_closed_pipe = true, .prepare = put_files});
    const auto status = run.wait_exit(5s);
    ASSERT_TRUE(status.has_value()) << "it hung on a closed output";
    EXPECT_NE(*status, 0);
    EXPECT_TRUE(exists(run.dir() + "/ART.ANS"));
    EXPECT_EQ(run.tmux().rows()[0], "") << "nothing reached the terminal";
    expect_terminal_restored(run);
  }
}

TEST(Keyboard, AHangupDuringTheWaitEndsTheRunAndDeletesNothing) {
  GLIMVORA_REQUIRE_TMUX();
  // The terminal goes away under the waiting program: it must end, not spin
  // on a keyboard that only reports errors. Its settings cannot be read
  // afterwards, as the terminal no longer exists.
  HostileRun run({.arguments = {"/T", "ART.ANS"}, .prepare = put_files});
  ASSERT_TRUE(run.tmux().wait_for("PICTURE shown", 5s)) << run.tmux().capture();
  run.tmux().tmux({"kill-server"});
  const auto status = run.wait_exit(5s);
  ASSERT_TRUE(status.has_value()) << "still running after the hangup";
  EXPECT_NE(*status, 0);
  EXPECT_TRUE(exists(run.dir() + "/ART.ANS"));
}

}  // namespace
}  // namespace glimvora::hostile
