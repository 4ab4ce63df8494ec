// glimvora.exe under Wine: the wait for Enter, the deletion after it, and
// how the program ends.
#include <fstream>
#include <iterator>
#include <memory>

#include "wine_support.hpp"

namespace glimvora::wine_e2e {
namespace {

const std::vector<Copy> art = {{"colours_moves_erases.ans", "ART.ANS"}};

TEST(WineWait, OtherKeysDoNotEndItNorShowAndEnterDoes) {
  GLIMVORA_REQUIRE_WINE();
  Tmux t(pane(viewer({"ART.ANS"}), art));
  ASSERT_TRUE(t.wait_for("end")) << t.capture();
  const std::string before = t.wait_stable();
  t.send_keys(
      {"Up", "Down", "Left", "Right", "Home", "End", "PPage", "NPage", "IC", "DC", "F1", "F5", "F10", "F12"});
  t.send_keys({"Escape"});
  t.send_text("xyz q");
  t.send_keys({"Tab", "BSpace", "C-d", "C-j", "M-a"});
  const std::string after = t.wait_stable(std::chrono::milliseconds(700));
  EXPECT_FALSE(t.exit_status().has_value()) << "a key other than Enter ended the wait";
  EXPECT_EQ(after, before) << "typed keys changed the screen";
  t.send_keys({"Enter"});
  ASSERT_EQ(t.wait_exit(), 0);
  const std::string end = t.capture();
  EXPECT_EQ(end.find("xyz"), std::string::npos) << end;
}

TEST(WineWait, EnterTypedDuringTheDisplayIsKeptForTheWait) {
  GLIMVORA_REQUIRE_WINE();
  // The picture comes slowly from a FIFO named as the file, so Enter is
  // typed while it is still being shown; it ends the wait once the picture
  // is complete. (A pipe on standard input would do on Windows, but Wine's
  // console takes its keys from its standard input, which must be the pane.)
  // Wine's console sets the pane's terminal to pass keys one by one only
  // while a read of the keys waits; before that the terminal would take
  // them as a line, echo them, and turn Enter into a line feed. A Windows
  // console keeps every key as pressed, so the pane is set so beforehand.
  Tmux t(
      pane("stty -icanon -echo -icrnl; mkfifo SLOW.ANS && "
           "{ printf 'first'; sleep 2; printf ' second'; } > SLOW.ANS & " +
           viewer({"SLOW.ANS"})));
  ASSERT_TRUE(t.wait_for("first")) << t.capture();
  t.send_text("ab");
  t.send_keys({"Enter"});
  EXPECT_FALSE(t.exit_status().has_value()) << "ended before the picture was complete";
  EXPECT_EQ(t.wait_exit(), 0);
  const std::string end = t.capture();
  EXPECT_NE(end.find("first second"), std::string::npos) << end;
  EXPECT_EQ(end.find("ab"), std::string::npos) << end;
}

TEST(WineWait, AResizeAmongTheKeysEndsTheWaitForARepaintAndTheKeysComeAfterIt) {
  GLIMVORA_REQUIRE_WINE();
  // Wine's console reports no resize of a pane, so the key source's own
  // test writes one into the console input; it needs a console that takes
  // input, which Wine has only in a terminal.
  const std::string tests = GLIMVORA_WINDOWS_BUILD "/windows_system_tests.exe";
  if (!exists(tests)) GTEST_SKIP() << tests << " is not built: run make windows";
  Tmux t(pane("WINEPREFIX=" + testing::shell_quote(prefix()) + " WINEDEBUG=-all " GLIMVORA_WINE " " +
              testing::shell_quote(tests) + " --gtest_filter='ConsoleKeys.*' > keys.txt 2>&1"));
  EXPECT_EQ(t.wait_exit(), 0);
  std::ifstream in(t.dir() + "/keys.txt");
  const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
}

TEST(WineDeleteMode, DeletesTheFileOnlyAfterEnter) {
  GLIMVORA_REQUIRE_WINE();
  const char* flags[] = {"/T", "/t"};
  std::vector<std::unique_ptr<Tmux>> panes;
  for (const char* flag : flags)
    panes.push_back(std::make_unique<Tmux>(pane(viewer({flag, "ART.ANS"}), art)));
  for (std::size_t i = 0; i < panes.size(); ++i) {
    SCOPED_TRACE(flags[i]);
    Tmux& t = *panes[i];
    const std::string file = t.dir() + "/ART.ANS";
    ASSERT_TRUE(t.wait_for("end")) << t.capture();
    t.send_keys({"Up", "x"});
    t.wait_stable();
    EXPECT_TRUE(exists(file)) << "deleted before Enter";
    t.send_keys({"Enter"});
    EXPECT_EQ(t.wait_exit(), 0);
    EXPECT_FALSE(exists(file));
  }
}

TEST(WineDeleteMode, StandardInputIsShownAndNotDeleted) {
  GLIMVORA_REQUIRE_WINE();
  // Wine's console takes keys only from its own standard input, so with the
  // file there no key arrives (on Windows they come from the console as
  // ever): the run is ended with Ctrl-C, which the pane's terminal then
  // sends as an interrupt, and Wine ends the process with status 0.
  Tmux t(pane(viewer({"/T"}) + " < ART.ANS", art));
  ASSERT_TRUE(t.wait_for("end")) << t.capture();
  t.wait_stable();
  EXPECT_FALSE(t.exit_status().has_value());
  t.send_keys({"C-c"});
  EXPECT_TRUE(t.wait_exit().has_value());
  EXPECT_TRUE(exists(t.dir() + "/ART.ANS")) << "standard input has no name to delete";
}

TEST(WineDeleteMode, StandardInputThatIsTheConsoleIsReadAsLines) {
  GLIMVORA_REQUIRE_WINE();
  Tmux t(pane(viewer({"/T"})));
  // Let the program start before typing, as a user would.
  t.wait_stable();
  t.send_text("hello");
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for("hello"));
  t.send_text("world");
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for("world"));
  // Each line is shown once: its echo and the picture are the same cells.
  const auto rows = t.rows();
  EXPECT_EQ(rows[0], "hello");
  EXPECT_EQ(rows[1], "world");
  // On Windows Ctrl-Z and Enter end the lines: the byte 26 ends the file,
  // and the wait follows. Wine's console drops the Ctrl-Z from the line, so
  // the run is ended here with Ctrl-C. While Wine reads a line it leaves
  // Ctrl-C to the terminal, whose interrupt Wine ends with status 0.
  t.send_keys({"C-c"});
  EXPECT_TRUE(t.wait_exit().has_value());
}

TEST(WineExit, StatusesAsThePosixBuildHasThem) {
  GLIMVORA_REQUIRE_WINE();
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    const char* redirect;
    std::vector<std::string> keys;  // once the picture is there; none: it ends by itself
    int status;                     // -1: any but 0
    bool deleted;
    const char* shows;  // on the screen at the end
  } cases[] = {
      {"Enter", {"/T", "ART.ANS"}, "", {"Enter"}, 0, true, "end"},
      // The status STATUS_CONTROL_C_EXIT, of which the pane's shell sees
      // the low byte.
      {"Ctrl-C", {"/T", "ART.ANS"}, "", {"C-c"}, 0x3A, false, "end"},
      {"open failure", {"/T", "MISSING.ANS"}, "", {}, 1, false, "problem trying to open MISSING"},
      // A directory as standard input: the read fails.
      {"read error", {"/T"}, " < .", {}, -1, false, "Runtime error "},
  };
  std::vector<std::unique_ptr<Tmux>> panes;
  for (const auto& c : cases)
    panes.push_back(std::make_unique<Tmux>(pane(viewer(c.arguments) + c.redirect + " 2>&1", art)));
  for (std::size_t i = 0; i < panes.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.what);
    Tmux& t = *panes[i];
    if (!c.keys.empty()) {
      ASSERT_TRUE(t.wait_for("end")) << t.capture();
      EXPECT_FALSE(t.exit_status().has_value());
      t.send_keys(c.keys);
    }
    const auto status = t.wait_exit();
    ASSERT_TRUE(status.has_value()) << t.capture();
    if (c.status >= 0) {
      EXPECT_EQ(*status, c.status);
    } else {
      EXPECT_NE(*status, 0);
    }
    EXPECT_EQ(exists(t.dir() + "/ART.ANS"), !c.deleted);
    const std::string screen = t.capture();
    EXPECT_NE(screen.find(c.shows), std::string::npos) << screen;
    if (std::string(c.what) == "Ctrl-C") {
      EXPECT_EQ(screen.find("^C"), std::string::npos) << "something was written: " << screen;
    }
    if (std::string(c.what) == "read error") {
      // "Runtime error N ...", N the status.
      EXPECT_NE(screen.find("Runtime error " + std::to_string(*status) + " reading standard input"),
                std::string::npos)
          << screen;
    }
  }
}

TEST(WineExit, WithoutAConsoleTheRunEndsAndDeletesNothing) {
  GLIMVORA_REQUIRE_WINE();
  // Standard input and output not a terminal: Wine gives the program no
  // console, so there is nothing to show and no keyboard.
  char pattern[] = "/tmp/glimvora-wine-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  copy_file(fixture("colours_moves_erases.ans"), dir + "/ART.ANS");
  const auto r = testing::run_process(
      {"sh", "-c", "cd " + testing::shell_quote(dir) + " && " + viewer({"/T", "ART.ANS"}) + " 2>&1"});
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("glimvora: ART.ANS not deleted"), std::string::npos) << r.output;
  EXPECT_TRUE(exists(dir + "/ART.ANS"));
  std::system(("rm -rf " + testing::shell_quote(dir)).c_str());
}

}  // namespace
}  // namespace glimvora::wine_e2e
