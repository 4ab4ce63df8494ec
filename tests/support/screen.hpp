#pragma once
#include <string>
#include <string_view>

#include "ansi/interpreter.hpp"
#include "console/console.hpp"
#include "support/recording_display.hpp"
#include "support/scripted_keys.hpp"

namespace glimvora::testing {

// A console of the given size with an interpreter on it, for feeding bytes
// and reading back cells. The interpreter does the given build's arithmetic.
template <class Arithmetic = ansi::BuildArithmetic>
struct BasicScreen {
  explicit BasicScreen(console::StartState start = {}) : console(start, display, keys), ansi(console) {}

  void feed(std::string_view bytes) {
    for (unsigned char ch : bytes) ansi.feed_char(ch);
  }
  // Puts the cursor at a 1-based place through the interpreter's own command.
  void go(int column, int row) { feed("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H"); }
  // Glyphs of a 1-based row, trailing blanks removed.
  std::string text(int row) const {
    std::string s;
    for (int c = 0; c < console.width(); ++c) s.push_back(static_cast<char>(console.cell(c, row - 1).glyph));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  console::Attribute attr_at(int column, int row) const { return console.cell(column - 1, row - 1).attr; }
  int x() const { return console.where_x(); }
  int y() const { return console.where_y(); }

  RecordingDisplay display;
  ScriptedKeys keys;
  console::Console console;
  ansi::BasicInterpreter<Arithmetic> ansi;
};
using Screen = BasicScreen<>;

}  // namespace glimvora::testing
