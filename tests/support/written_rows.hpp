#pragma once
// Which rows of the model the picture has written since the start, known
// only from what the model tells displays: a row with a dirty span, and the
// row a scroll brings in at the bottom (the model fills it with blanks).
// The marks move with the rows when the window scrolls. A display must
// paint every written row whole and leave the others to the terminal.
#include <vector>

#include "console/console.hpp"

namespace glimvora::testing {

class WrittenRows {
 public:
  // Before the model is marked clean.
  void note_changes(const console::Console& c) {
    size_for(c);
    for (int r = 0; r < c.height(); ++r)
      if (!c.dirty_span(r).empty()) rows_[static_cast<std::size_t>(r)] = true;
  }
  // Before the window scrolls up one row; returns whether the row that
  // leaves at its top was written.
  bool note_scroll(const console::Console& c) {
    note_changes(c);
    const int top = c.window_min().row;
    const int bottom = c.window_max().row;
    const bool leaving = rows_[static_cast<std::size_t>(top)];
    for (int r = top; r < bottom; ++r)
      rows_[static_cast<std::size_t>(r)] = rows_[static_cast<std::size_t>(r) + 1];
    rows_[static_cast<std::size_t>(bottom)] = true;
    return leaving;
  }
  bool operator[](int row) const {
    return static_cast<std::size_t>(row) < rows_.size() && rows_[static_cast<std::size_t>(row)];
  }

 private:
  void size_for(const console::Console& c) {
    if (rows_.empty()) rows_.assign(static_cast<std::size_t>(c.height()), false);
  }
  std::vector<bool> rows_;
};

}  // namespace glimvora::testing
