// The key source on a real descriptor (a pipe standing in for the
// terminal): bytes arriving in pieces, the pause after Esc, the end of the
// keyboard, and the wake-up that ends the wait for a repaint.
#include "posix/tty_keys.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace glimvora::posix {
using namespace console;
using namespace vt;
namespace {

struct Pipe {
  Pipe() {
    int fds[2];
    if (pipe(fds) == 0) read_end = fds[0], write_end = fds[1];
  }
  ~Pipe() {
    close_write();
    if (read_end >= 0) close(read_end);
  }
  void send(const std::string& s) const {
    ASSERT_EQ(write(write_end, s.data(), s.size()), ssize_t(s.size()));
  }
  void close_write() {
    if (write_end >= 0) close(write_end);
    write_end = -1;
  }
  int read_end = -1, write_end = -1;
};

TEST(TtyKeys, ASequenceArrivingInPiecesIsOneKey) {
  Pipe tty;
  // A pause long enough for any machine: the pieces come well within it.
  TtyKeys keys(tty.read_end, -1, nullptr, 5000);
  std::thread typist([&] {
    tty.send("\x1b[");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    tty.send("1;5");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    tty.send("A\r");
  });
  EXPECT_EQ(keys.read_key(), 0);
  EXPECT_EQ(keys.read_key(), 72);
  EXPECT_EQ(keys.read_key(), 13);
  typist.join();
}

TEST(TtyKeys, ALoneEscIsEscAfterAShortPause) {
  Pipe tty;
  TtyKeys keys(tty.read_end, -1, nullptr);
  tty.send("\x1b");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(keys.read_key(), 27);
  EXPECT_GE(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(TtyKeys::escape_pause_ms - 5));
  tty.send("x");
  EXPECT_EQ(keys.read_key(), 'x');
}

TEST(TtyKeys, WhatIsTypedAfterTheKeyStaysForTheNextReader) {
  Pipe tty;
  TtyKeys keys(tty.read_end, -1, nullptr);
  tty.send("a\x1b[A\rls\r");
  EXPECT_EQ(keys.read_key(), 'a');
  EXPECT_EQ(keys.read_key(), 0);
  EXPECT_EQ(keys.read_key(), 72);
  EXPECT_EQ(keys.read_key(), 13);
  tty.close_write();
  char rest[8] = {};
  EXPECT_EQ(read(tty.read_end, rest, sizeof rest), 3);
  EXPECT_STREQ(rest, "ls\r");
}

TEST(TtyKeys, TheEndOfTheKeyboardEndsEveryWaitAtOnce) {
  Pipe tty;
  TtyKeys keys(tty.read_end, -1, nullptr);
  tty.send("k");
  tty.close_write();
  EXPECT_EQ(keys.read_key(), 'k');  // what came before the end still counts
  EXPECT_EQ(keys.read_key(), KeySource::no_keyboard);
  EXPECT_EQ(keys.read_key(), KeySource::no_keyboard);

  TtyKeys none(-1, -1, nullptr);
  EXPECT_EQ(none.read_key(), KeySource::no_keyboard);
}

TEST(TtyKeys, AWakeUpForARepaintEndsTheWaitAndTheKeysComeAfterIt) {
  Pipe tty, wake;
  fcntl(wake.read_end, F_SETFL, O_NONBLOCK);
  volatile std::sig_atomic_t repaint = 0;
  TtyKeys keys(tty.read_end, wake.read_end, &repaint);
  EXPECT_FALSE(keys.take_repaint());
  // As a signal handler does it, while the wait goes on.
  std::thread handler([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    repaint = 1;
    wake.send("!");
  });
  EXPECT_EQ(keys.read_key(), KeySource::repaint_due);
  handler.join();
  EXPECT_EQ(keys.read_key(), KeySource::repaint_due);  // until it is taken
  EXPECT_TRUE(keys.take_repaint());
  EXPECT_FALSE(keys.take_repaint());
  tty.send("\r");
  EXPECT_EQ(keys.read_key(), 13);
}

TEST(TtyKeys, TheAnswersToTheCursorQuestionAreTakenAndTheKeysAroundThemKept) {
  struct {
    const char* what;
    std::string first, later;  // the second piece 5 ms after the first
    bool report;
    int row, column;
    bool complete;
    std::vector<int> keys;
  } cases[] = {
      {"report, then attributes",
       "a\x1b[7;",
       "33Rb\x1b[?64;1;2;6;9;15;16;17;18;21;22;28cc",
       true,
       7,
       33,
       true,
       {'a', 'b', 'c'}},
      {"attributes alone: no report is coming", "\x1b[?6", "cx", false, 0, 0, true, {'x'}},
      {"a report alone: the time runs out", "\x1b[2;9R", "y", true, 2, 9, false, {'y'}},
      {"no answer", "", "z", false, 0, 0, false, {'z'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pipe tty;
    TtyKeys keys(tty.read_end, -1, nullptr);
    tty.send(c.first);
    std::thread terminal([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      tty.send(c.later);
    });
    const TtyKeys::CursorAnswer answer = keys.await_cursor_answer(c.complete ? 5000 : 100);
    terminal.join();
    EXPECT_EQ(answer.report, c.report);
    EXPECT_EQ(answer.row, c.row);
    EXPECT_EQ(answer.column, c.column);
    EXPECT_EQ(answer.complete, c.complete);
    tty.close_write();
    std::vector<int> got;
    for (int k; (k = keys.read_key()) != KeySource::no_keyboard;) got.push_back(k);
    EXPECT_EQ(got, c.keys);
  }
}

TEST(TtyKeys, AnLfTypedBeforeTheKeyModeIsEnter) {
  // The terminal's line settings made Enter an LF until the key mode was
  // set; from then on an LF is Ctrl-J.
  Pipe tty;
  TtyKeys keys(tty.read_end, -1, nullptr);
  tty.send("a\n\n");
  keys.typed_before_key_mode(2);
  tty.send("\n\r");
  tty.close_write();
  std::vector<int> got;
  for (int k; (k = keys.read_key()) != KeySource::no_keyboard;) got.push_back(k);
  EXPECT_EQ(got, (std::vector<int>{'a', 13, 10, 10, 13}));
}

}  // namespace
}  // namespace glimvora::posix
