// The DOS console backend against a PC in memory: the screen follows the
// model, the keys come as the program expects them, and Ctrl-Break ends
// the run at the next character written or key read.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ansi/interpreter.hpp"
#include "dos/bios_keys.hpp"
#include "dos/keyboard_break.hpp"
#include "dos/screen_start.hpp"
#include "dos/text_screen.hpp"
#include "fake_pc.hpp"
#include "front/harness.hpp"

namespace {
using namespace glimvora;
using glimvora::testing::FakePc;
using glimvora::testing::ProgramEnded;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The DOS console as the program builds it, on a fake PC.
struct DosConsole {
  explicit DosConsole(FakePc& pc)
      : start(dos::start_screen(pc)), screen(pc), keys(pc), console(start, screen, keys), ansi(console) {}

  void feed(const std::string& bytes) {
    ansi.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }

  console::StartState start;
  dos::TextScreen screen;
  dos::BiosKeys keys;
  console::Console console;
  ansi::Interpreter ansi;
};

// Cells of the real screen that differ from the model, as "column,row".
std::string differences(FakePc& pc, const console::Console& model) {
  std::string out;
  for (int r = 0; r < pc.rows() && r < model.height(); ++r)
    for (int c = 0; c < pc.columns() && c < model.width(); ++c)
      if (!(pc.cell(c, r) == model.cell(c, r))) out += std::to_string(c) + "," + std::to_string(r) + " ";
  return out;
}

TEST(DosTextScreen, VideoMemoryFollowsTheModelBlockByBlock) {
  // Fixtures that colour, move, erase and scroll, and a screen taller and
  // wider than the model's window after the first guarded write.
  struct {
    const char* file;
    int columns, rows;
  } cases[] = {
      {"examples/demo.ans", 80, 25},
      {"tests/fixtures/colours_moves_erases.ans", 80, 25},
      {"tests/fixtures/tall_40_rows.ans", 80, 25},
      {"tests/fixtures/tall_40_rows.ans", 80, 50},
      {"tests/fixtures/tall_40_rows.ans", 132, 43},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " on " + std::to_string(c.columns) + "x" + std::to_string(c.rows));
    FakePc pc(c.columns, c.rows);
    DosConsole dos(pc);
    // The bottom-right write first, so that the window is 80 x 25 from here on.
    dos.feed("\x1b[25;80HZ\x1b[H");
    const std::string art = read_file(std::string(GLIMVORA_SOURCE_DIR) + "/" + c.file);
    ASSERT_FALSE(art.empty());
    for (std::size_t at = 0; at < art.size(); at += 128) {
      dos.feed(art.substr(at, 128));
      dos.console.present(false);
      ASSERT_EQ(differences(pc, dos.console), "") << "after byte " << at;
      ASSERT_EQ(pc.hardware_cursor().column, dos.console.cursor_column());
      ASSERT_EQ(pc.hardware_cursor().row, dos.console.cursor_row());
    }
  }
}

TEST(DosTextScreen, CellsNeverWrittenKeepTheOldScreenAndScrollWithIt) {
  FakePc pc(80, 25, {'x', 0x1E});
  pc.set_cursor(0, 24);
  DosConsole dos(pc);
  dos.feed("AB\r\nC");
  dos.console.present(false);
  // The line end on the bottom row scrolled the old screen up with the text.
  EXPECT_EQ(pc.cell(0, 23), (console::Cell{'A', 0x1E}));
  EXPECT_EQ(pc.cell(2, 23), (console::Cell{'x', 0x1E}));
  EXPECT_EQ(pc.cell(0, 22), (console::Cell{'x', 0x1E}));
  EXPECT_EQ(pc.cell(0, 24), (console::Cell{'C', 0x1E}));
  EXPECT_EQ(pc.cell(1, 24), (console::Cell{' ', 0x1E}));
  EXPECT_EQ(pc.log, "scroll 0,0-79,24;");
}

TEST(DosTextScreen, ANarrowTextModeGetsOnlyTheColumnsItHas) {
  FakePc pc(40, 25);
  DosConsole dos(pc);
  dos.feed("\x1b[24;1H" + std::string(60, 'A') + "\r\n" + std::string(30, 'B') + "\n");
  dos.console.present(false);
  EXPECT_EQ(differences(pc, dos.console), "");
  EXPECT_EQ(pc.cell(39, 22), (console::Cell{'A', 0x07}));  // scrolled up by the line feed
  EXPECT_EQ(pc.cell(0, 24), (console::Cell{' ', 0x07}));
}

TEST(DosTextScreen, TheBellSoundsAfterWhatCameBeforeIsShown) {
  FakePc pc;
  DosConsole dos(pc);
  dos.feed("AB");
  EXPECT_EQ(pc.cells_written, 0);
  dos.feed("\a");
  EXPECT_EQ(pc.cells_written, 2);
  EXPECT_EQ(pc.log, "beep;");
}

TEST(DosStartScreen, TakesTheTextModeAsTheBiosReportsItAndClearsBit7OfTheAttribute) {
  {
    FakePc pc(80, 50, {' ', 0x9F});
    pc.set_cursor(5, 30);
    const console::StartState s = dos::start_screen(pc);
    EXPECT_EQ(s.width, 80);
    EXPECT_EQ(s.height, 50);
    EXPECT_EQ(s.cursor_column, 5);
    EXPECT_EQ(s.cursor_row, 30);
    EXPECT_EQ(s.startup_attr, 0x1F);
    EXPECT_EQ(pc.log, "");  // a text mode is left as it is
  }
  {
    FakePc pc(320, 200, {' ', 0x8F});
    pc.graphics = true;
    pc.set_cursor(10, 10);
    const console::StartState s = dos::start_screen(pc);
    EXPECT_EQ(pc.log, "mode 3;");
    EXPECT_EQ(s.width, 80);
    EXPECT_EQ(s.height, 25);
    EXPECT_EQ(s.cursor_column, 0);
    EXPECT_EQ(s.cursor_row, 0);
    EXPECT_EQ(s.startup_attr, 0x07);
  }
}

TEST(DosKeys, KeysWithoutACharacterGiveZeroThenTheirScanCode) {
  struct {
    std::uint16_t word;
    std::vector<int> expected;
  } cases[] = {
      {0x1C0D, {13}},      // Enter
      {0x4800, {0, 72}},   // Up
      {0x48E0, {0, 72}},   // the grey Up of an enhanced keyboard
      {0x8600, {0, 134}},  // F12
      {0x00E0, {224}},     // character 224, typed on the keypad
      {0x2E03, {3}},       // Ctrl-C is a character here
      {0x0000, {0, 0}},    // what the BIOS puts in the queue on Ctrl-Break
  };
  for (const auto& c : cases) {
    FakePc pc;
    pc.keys = {c.word};
    dos::BiosKeys keys(pc);
    std::vector<int> got;
    for (std::size_t i = 0; i < c.expected.size(); ++i) got.push_back(keys.read_key());
    EXPECT_EQ(got, c.expected) << std::hex << c.word;
    EXPECT_TRUE(pc.keys.empty());
  }
}

// Ctrl-Break: the queue is emptied, ^C and a line end are written, status
// 255, and nothing of the model reaches the screen any more.
void expect_break_ended(FakePc& pc, auto&& action) {
  try {
    action();
    ADD_FAILURE() << "the program did not end";
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.status, 255);
  }
  EXPECT_EQ(pc.teletype, "^C\r\n");
  EXPECT_TRUE(pc.keys.empty());
}

TEST(DosKeyboardBreak, ActsAtTheNextCharacterWrittenOrKeyRead) {
  {  // during the display: the next update shows nothing more
    FakePc pc;
    DosConsole dos(pc);
    pc.keys = {0x1C0D, 0x4800};
    pc.break_flag = true;
    dos.feed("ABC");
    expect_break_ended(pc, [&] { dos.console.present(false); });
    EXPECT_EQ(pc.cells_written, 0);
  }
  {  // at a scroll, before anything moves
    FakePc pc;
    pc.set_cursor(0, 24);
    DosConsole dos(pc);
    pc.break_flag = true;
    expect_break_ended(pc, [&] { dos.feed("\n"); });
    EXPECT_EQ(pc.log, "");
  }
  {  // during the wait: the BIOS ends the wait with an empty key
    FakePc pc;
    DosConsole dos(pc);
    pc.on_wait = [&] {
      pc.break_flag = true;
      pc.keys.push_back(0x0000);
    };
    expect_break_ended(pc, [&] { dos.console.read_key(); });
  }
  {  // no break: nothing happens
    FakePc pc;
    dos::act_on_break(pc);
    EXPECT_EQ(pc.teletype, "");
  }
}

TEST(DosKeyboardBreak, DuringTheWaitInDeleteModeDeletesNothing) {
  FakePc pc;
  DosConsole dos(pc);
  glimvora::testing::FakeEnvironment environment;
  environment.add("ART.ANS", "picture");
  std::string events;
  glimvora::testing::FakeTerminal terminal(events);
  glimvora::testing::RecordedErrors errors;
  front::Viewer viewer(dos.console, environment, terminal, errors);
  pc.keys = {0x4800};
  pc.on_wait = [&] {
    if (pc.keys.empty()) {
      pc.break_flag = true;
      pc.keys.push_back(0x0000);
    }
  };
  const char* args[] = {"/T", "ART.ANS"};
  expect_break_ended(pc, [&] { viewer.run(args); });
  EXPECT_TRUE(environment.deleted.empty());
  EXPECT_EQ(pc.cell(0, 0), (console::Cell{'p', 0x07}));  // the picture was on the screen
}

}  // namespace
