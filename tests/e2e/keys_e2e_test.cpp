// The wait for Enter and the deletion that follows it, with keys typed into
// a real terminal.
#include <cstdlib>
#include <memory>

#include "e2e_support.hpp"

namespace glimvora::e2e {
namespace {

TEST(Wait, OtherKeysDoNotEndItNorShowAndEnterDoes) {
  GLIMVORA_REQUIRE_TMUX();
  Tmux t(pane(viewer({fixture("colours_moves_erases.ans")})));
  ASSERT_TRUE(t.wait_for("end")) << t.capture();
  const std::string before = t.wait_stable();
  // Arrows and other keys that send sequences, a lone Esc, letters, Tab,
  // Backspace, Space, Ctrl-D, and Ctrl-J (a line feed, not a carriage return).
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
  // Nothing typed was echoed, then or after the program.
  const std::string end = t.capture();
  EXPECT_EQ(end.find("xyz"), std::string::npos) << end;
  EXPECT_EQ(end.find("^["), std::string::npos) << end;
}

TEST(Wait, KeysTypedDuringTheDisplayAreKeptForTheWait) {
  GLIMVORA_REQUIRE_TMUX();
  // The picture comes from a slow pipe, so Enter is typed while it is still
  // being shown; it ends the wait once the picture is complete.
  Tmux t(pane("{ printf 'first'; sleep 1; printf ' second'; } | " + viewer({"/T"})));
  ASSERT_TRUE(t.wait_for("first")) << t.capture();
  t.send_text("ab");
  t.send_keys({"Enter"});
  EXPECT_EQ(t.wait_exit(), 0);
  const std::string end = t.capture();
  EXPECT_NE(end.find("first second"), std::string::npos) << end;
  EXPECT_EQ(end.find("ab"), std::string::npos) << end;
}

TEST(DeleteMode, DeletesTheFileOnlyAfterEnter) {
  GLIMVORA_REQUIRE_TMUX();
  // A name longer than 255 bytes names that very file, not the one its
  // first 255 bytes would name.
  const std::string deep = std::string(120, 'a') + "/" + std::string(120, 'b');
  const std::string long_name = deep + "/" + std::string(40, 'c') + ".ANS";
  struct {
    const char* flag;
    std::string name;
  } cases[] = {{"/T", "ART.ANS"}, {"/t", "ART.ANS"}, {"/T", long_name}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.flag << " " << c.name.size() << " bytes");
    Tmux::Options options = pane(viewer({c.flag, c.name}));
    options.prepare = [&](const std::string& dir) {
      ASSERT_EQ(std::system(("mkdir -p " + testing::shell_quote(dir + "/" + deep)).c_str()), 0);
      copy_file(fixture("colours_moves_erases.ans"), dir + "/" + c.name);
      if (c.name.size() > 255) copy_file(fixture("tall_40_rows.ans"), dir + "/" + c.name.substr(0, 255));
    };
    Tmux t(options);
    const std::string art = t.dir() + "/" + c.name;
    ASSERT_TRUE(t.wait_for("end")) << t.capture();
    t.send_keys({"Up", "x"});
    t.wait_stable();
    EXPECT_TRUE(exists(art)) << "deleted before Enter";
    t.send_keys({"Enter"});
    EXPECT_EQ(t.wait_exit(), 0);
    EXPECT_FALSE(exists(art));
    if (c.name.size() > 255) {
      EXPECT_TRUE(exists(t.dir() + "/" + c.name.substr(0, 255)));
    }
  }
}

TEST(DeleteMode, StandardInputIsShownWhileKeysComeFromTheTerminal) {
  GLIMVORA_REQUIRE_TMUX();
  Tmux redirected(with_art(pane(viewer({"/T"}) + " < ART.ANS")));
  const std::string art = redirected.dir() + "/ART.ANS";
  ASSERT_TRUE(redirected.wait_for("end")) << redirected.capture();
  EXPECT_FALSE(redirected.exit_status().has_value());
  redirected.send_keys({"Enter"});
  EXPECT_EQ(redirected.wait_exit(), 0);
  EXPECT_TRUE(exists(art)) << "standard input has no name to delete";
}

TEST(Input, TheKeyboardsOwnTerminalAsTheInputIsReadLineByLineUntilCtrlD) {
  GLIMVORA_REQUIRE_TMUX();
  // However the terminal is reached: as standard input, or named as the
  // file by /dev/tty, /dev/stdin or its own device name.
  struct {
    const char* what;
    std::string command;
  } cases[] = {
      {"standard input with /T", viewer({"/T"})},
      {"/dev/tty", viewer({"/dev/tty"})},
      {"/dev/stdin", viewer({"/dev/stdin"})},
      {"the terminal's own name", viewer({}) + " \"$(tty)\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tmux t(pane(c.command));
    // Let the program start before typing, as a user would.
    t.wait_stable();
    t.send_text("hello");
    t.send_keys({"Enter"});
    t.send_keys({"C-d"});
    ASSERT_TRUE(t.wait_for("hello"));
    t.wait_stable();
    EXPECT_FALSE(t.exit_status().has_value()) << "Ctrl-D ends the input, not the wait";
    t.send_keys({"Enter"});
    EXPECT_EQ(t.wait_exit(std::chrono::milliseconds(5000)), 0) << t.capture();
  }
}

}  // namespace
}  // namespace glimvora::e2e
