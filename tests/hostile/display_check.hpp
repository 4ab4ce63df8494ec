#pragma once
// A console shown by the POSIX terminal display into memory, with the output
// replayed on the strict terminal: what a file's bytes make the program send.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "ansi/interpreter.hpp"
#include "console/console.hpp"
#include "console/cp437.hpp"
#include "support/scripted_keys.hpp"
#include "support/terminal_replay.hpp"
#include "vt/glyph_table.hpp"
#include "vt/terminal_display.hpp"

namespace glimvora::hostile {

class StringSink final : public vt::OutputSink {
 public:
  void write(const char* data, std::size_t size) override { output.append(data, size); }
  std::string output;
};

// An 80 x 25 terminal with the cursor at its top left.
struct ShownFile {
  explicit ShownFile(vt::ColourMode mode = vt::ColourMode::TrueColour,
                     const vt::GlyphTable& glyphs = vt::utf8_glyphs())
      : display(glyphs, mode, 80, 25, {80, 25, 0}, sink), console({}, display, keys), ansi(console) {
    display.encoder().assume_cursor(0, 0);
  }

  // The bytes as the viewer hands them on, then everything shown.
  const std::string& show(std::string_view bytes) {
    ansi.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    console.present(true);
    return sink.output;
  }

  // The glyphs of a model row as the terminal spells them in UTF-8, trailing
  // blanks removed.
  std::string model_text(int row) const {
    std::string s;
    for (int c = 0; c < 80; ++c) vt::append_utf8(s, console::cp437_code_point(console.cell(c, row).glyph));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }

  StringSink sink;
  vt::TerminalDisplay display;
  testing::ScriptedKeys keys;
  console::Console console;
  ansi::Interpreter ansi;
};

// The output is well formed, and replayed on an 80 x 25 terminal it shows
// the model's glyphs where the model has changed cells.
inline void expect_safe_and_faithful(const ShownFile& shown) {
  testing::TerminalReplay replay(80, 25);
  ASSERT_TRUE(replay.feed(shown.sink.output) && replay.finish()) << replay.error();
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      const console::Cell m = shown.console.cell(c, r);
      const char32_t g = replay.cell(c, r).glyph;
      if (g == 0) {
        EXPECT_TRUE((m == console::Cell{' ', 0x07}))
            << "a changed cell was never painted at " << c << "," << r;
      } else {
        EXPECT_EQ(g, console::cp437_code_point(m.glyph)) << "at column " << c << " row " << r;
      }
    }
}

}  // namespace glimvora::hostile
