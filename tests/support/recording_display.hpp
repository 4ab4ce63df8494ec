#pragma once
#include <string>
#include <vector>

#include "console/console.hpp"

namespace glimvora::testing {

// Logs what the console told it: every row as it left the window, beeps,
// repaints and updates. The text of a row is its glyphs; its attributes are
// kept too.
class RecordingDisplay final : public console::Display {
 public:
  struct LeftRow {
    std::string glyphs;
    std::vector<console::Attribute> attrs;
  };

  bool update(console::Console&, bool flush) override {
    ++updates;
    if (flush) ++flushes;
    calls += flush ? 'F' : 'u';
    return takes_changes;
  }
  bool scrolling(console::Console& c) override {
    LeftRow row;
    const int top = c.window_min().row;
    for (int col = 0; col < c.width(); ++col) {
      row.glyphs.push_back(static_cast<char>(c.cell(col, top).glyph));
      row.attrs.push_back(c.cell(col, top).attr);
    }
    left.push_back(std::move(row));
    return false;  // the changes wait for the update
  }
  bool beep(console::Console&) override {
    ++beeps;
    return takes_changes;
  }
  void repaint(console::Console&) override { calls += 'R'; }

  std::vector<LeftRow> left;
  int beeps = 0;
  int updates = 0;
  int flushes = 0;
  std::string calls;          // F a flushing update, u another, R a repaint
  bool takes_changes = true;  // what update and beep answer
};

}  // namespace glimvora::testing
