#pragma once
#include <string>
#include <vector>

#include "console/console.hpp"

namespace glimvora::testing {

// Logs what the console told it: every row as it left the window, beeps and
// updates. The text of a row is its glyphs; its attributes are kept too.
class RecordingDisplay final : public console::Display {
 public:
  struct LeftRow {
    std::string glyphs;
    std::vector<console::Attribute> attrs;
  };

  bool update(console::Console&, bool flush) override {
    ++updates;
    if (flush) ++flushes;
    return true;
  }
  void scrolling(console::Console& c) override {
    LeftRow row;
    const int top = c.window_min().row;
    for (int col = 0; col < c.width(); ++col) {
      row.glyphs.push_back(static_cast<char>(c.cell(col, top).glyph));
      row.attrs.push_back(c.cell(col, top).attr);
    }
    left.push_back(std::move(row));
  }
  void beep(console::Console&) override { ++beeps; }

  std::vector<LeftRow> left;
  int beeps = 0;
  int updates = 0;
  int flushes = 0;
};

}  // namespace glimvora::testing
