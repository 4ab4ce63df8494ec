/*
 * Feeds the key decoder bytes as a terminal sends them and checks the PC keys that come out. Bytes
 * enter through feed, pause says that input has stopped for now, and has_key with take_key empties
 * the queue of keys. Answers to terminal queries leave by their own calls and must not show up
 * among the keys.
 */
#include "vt/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glimvora::vt {
namespace {

// Feeds the pieces with a pause after each, as a terminal sends them when
// a key is pressed per piece; returns the keys.
std::vector<int> decode(KeyDecoder& d, const std::vector<std::string>& pieces) {
  std::vector<int> keys;
  for (const std::string& piece : pieces) {
    for (unsigned char b : piece) d.feed(b);
    // The pause settles what is pending before the keys are taken: a lone Esc becomes key 27,
    // while a sequence already begun, such as ESC [1;, is dropped, so the A in the next piece is a
    // plain key.
    d.pause();
    while (d.has_key()) keys.push_back(d.take_key());
  }
  return keys;
}

// An extended key gives two values, 0 and then its scan code: arrow up is 0, 72, with or without
// modifiers. Sequences that stand for no key must be consumed through their final byte; the
// trailing x shows where they ended. A final R is a cursor report, so F3 is not among the CSI
// forms with modifiers.
TEST(KeyDecoder, TurnsTerminalKeysIntoPcKeys) {
  struct {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<int> keys;
  } cases[] = {
      {"letters", {"aZ"}, {'a', 'Z'}},
      {"Enter", {"\r"}, {13}},
      {"Backspace", {"\x7f"}, {8}},
      {"Ctrl-D is a key here", {"\x04"}, {4}},
      {"arrows, CSI", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, {0, 72, 0, 80, 0, 77, 0, 75}},
      {"arrows, SS3", {"\x1bOA\x1bOB\x1bOC\x1bOD"}, {0, 72, 0, 80, 0, 77, 0, 75}},
      {"arrows with modifiers", {"\x1b[1;5A\x1b[1;2D\x1b[1;10C"}, {0, 72, 0, 75, 0, 77}},
      {"Home and End",
       {"\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~"},
       {0, 71, 0, 79, 0, 71, 0, 79, 0, 71, 0, 79, 0, 71, 0, 79}},
      {"Insert, Delete, PgUp, PgDn",
       {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[3;5~"},
       {0, 82, 0, 83, 0, 73, 0, 81, 0, 83}},
      {"F1-F4, SS3", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {0, 59, 0, 60, 0, 61, 0, 62}},
      {"F1-F4 with modifiers", {"\x1b[1;2P\x1b[1;5Q\x1b[1;3S"}, {0, 59, 0, 60, 0, 62}},
      {"F1-F12, CSI n ~",
       {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~"},
       {0, 59, 0, 60, 0, 61, 0, 62, 0, 63, 0, 64, 0, 65, 0, 66, 0, 67, 0, 68, 0, 133, 0, 134}},
      {"F1-F5, Linux console", {"\x1b[[A\x1b[[E"}, {0, 59, 0, 63}},
      {"Shift-Tab", {"\x1b[Z"}, {0, 15}},
      {"keypad Enter", {"\x1bOM"}, {13}},
      {"unknown CSI swallowed whole", {"\x1b[99~x"}, {'x'}},
      {"mouse report swallowed", {"\x1b[<0;12;5Mx"}, {'x'}},
      {"private reply swallowed", {"\x1b[?1;2cx"}, {'x'}},
      {"intermediate byte swallowed", {"\x1b[1 qx"}, {'x'}},
      {"unknown SS3 swallowed", {"\x1bOjx"}, {'x'}},
      {"overlong parameters swallowed", {"\x1b[11111111111111111111111111111111~x"}, {'x'}},
      {"cursor report swallowed", {"\x1b[12;40R\x1b[1;1Rx"}, {'x'}},
      {"lone Esc after a pause", {"\x1b"}, {27}},
      {"Esc Esc", {"\x1b\x1b"}, {27, 27}},
      {"Esc then an arrow", {"\x1b\x1b[A"}, {27, 0, 72}},
      {"Esc then a letter", {"\x1bx"}, {27, 'x'}},
      {"a sequence cut by a pause is dropped", {"\x1b[1;", "A"}, {'A'}},
      {"a control byte ends a sequence and counts", {"\x1b[1\r"}, {13}},
      {"Esc, pause, then [A as keys", {"\x1b", "[A"}, {27, '[', 'A'}},
  };
  for (const auto& c : cases) {
    KeyDecoder d;
    EXPECT_EQ(decode(d, c.pieces), c.keys) << c.name;
  }
}

TEST(KeyDecoder, KeepsTheAnswersAsideAndTheKeysAroundThem) {
  KeyDecoder d;
  int row = 0, column = 0;
  EXPECT_FALSE(d.take_cursor_report(row, column));
  EXPECT_FALSE(d.take_device_attributes());
  // Keys typed just before, between and after the answers stay keys; the
  // attributes may be more than the decoder keeps of parameters.
  for (unsigned char b : std::string("a\x1b[12;40Rb\x1b[?64;1;2;6;9;15;16;17;18;21;22;28cc")) d.feed(b);
  ASSERT_TRUE(d.take_cursor_report(row, column));
  EXPECT_EQ(row, 12);
  EXPECT_EQ(column, 40);
  // Taking an answer uses it up: the next take returns false until another report arrives.
  EXPECT_FALSE(d.take_cursor_report(row, column));
  EXPECT_TRUE(d.take_device_attributes());
  EXPECT_FALSE(d.take_device_attributes());
  // The secondary attributes and other CSI c are not the answer awaited.
  for (unsigned char b : std::string("\x1b[>41;354;0c\x1b[1;2c\x1b[?1 c")) d.feed(b);
  EXPECT_FALSE(d.take_device_attributes());
  std::vector<int> keys;
  while (d.has_key()) keys.push_back(d.take_key());
  // The first c after the attributes ends that sequence, so the second is a key. No pause is
  // needed, since every sequence fed here is complete.
  EXPECT_EQ(keys, (std::vector<int>{'a', 'b', 'c'}));
}

// Without a pause the Esc stays undecided instead of becoming key 27, and the [A fed later still
// completes arrow up.
TEST(KeyDecoder, OnlyAPauseEndsAnEscape) {
  KeyDecoder d;
  d.feed(27);
  EXPECT_TRUE(d.in_sequence());
  EXPECT_FALSE(d.has_key());
  d.feed('[');
  d.feed('A');
  EXPECT_FALSE(d.in_sequence());
  ASSERT_TRUE(d.has_key());
  EXPECT_EQ(d.take_key(), 0);
  EXPECT_EQ(d.take_key(), 72);
}

}  // namespace
}  // namespace glimvora::vt
