#pragma once
#include <cstddef>
#include <span>

#include "console/console.hpp"

namespace glimvora::console {

// Takes screen rows, one at a time, in order.
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual void take_row(std::span<const Cell> cells) = 0;
};

// Shows nothing, and hands every row that leaves the window, exactly as it
// was when it left, to a sink: the history a terminal's scrollback would
// hold. The row is the whole screen row at the window's top.
class HistoryDisplay final : public Display {
 public:
  explicit HistoryDisplay(RowSink& sink) : sink_(sink) {}

  bool update(Console&, bool) override { return true; }
  bool scrolling(Console& console) override {
    sink_.take_row({console.row(console.window_min().row), static_cast<std::size_t>(console.width())});
    ++rows_left_;
    return true;
  }
  bool beep(Console&) override { return true; }

  long long rows_left() const { return rows_left_; }

 private:
  RowSink& sink_;
  long long rows_left_ = 0;
};

}  // namespace glimvora::console
