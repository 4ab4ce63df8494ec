#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dos/pc.hpp"

namespace glimvora::testing {

// The program's end, thrown by FakePc::end where the real PC would not return.
struct ProgramEnded {
  std::uint8_t status;
};

// A PC in memory: text-mode video memory of the given size, the cursor,
// the keyboard buffer and the break flag, with a log of what was asked of it.
class FakePc final : public dos::Pc {
 public:
  FakePc(int columns = 80, int rows = 25, console::Cell fill = {' ', 0x07})
      : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows), fill) {}

  bool graphics_mode() override { return graphics; }
  void set_colour_text_mode() override {
    graphics = false;
    columns_ = 80;
    rows_ = 25;
    cells_.assign(80 * 25, console::Cell{' ', 0x07});
    cursor_ = {};
    log += "mode 3;";
  }
  int columns() override { return columns_; }
  int rows() override { return rows_; }
  dos::ScreenPlace cursor() override { return cursor_; }
  console::Attribute attribute_under_cursor() override { return cell(cursor_.column, cursor_.row).attr; }

  void write_cells(int column, int row, const console::Cell* cells, int count) override {
    for (int i = 0; i < count; ++i) cell(column + i, row) = cells[i];
    cells_written += count;
  }
  void scroll_up(int left, int top, int right, int bottom, console::Attribute blank) override {
    for (int r = top; r < bottom; ++r)
      for (int c = left; c <= right; ++c) cell(c, r) = cell(c, r + 1);
    for (int c = left; c <= right; ++c) cell(c, bottom) = {' ', blank};
    log += "scroll " + std::to_string(left) + "," + std::to_string(top) + "-" + std::to_string(right) + "," +
           std::to_string(bottom) + ";";
  }
  void set_cursor(int column, int row) override { cursor_ = {column, row}; }
  void beep() override { log += "beep;"; }
  void write_text(const char* text) override { teletype += text; }

  bool key_waiting() override { return !keys.empty(); }
  std::uint16_t wait_for_key() override {
    if (on_wait) on_wait();
    if (keys.empty()) throw NoMoreKeys{};
    const std::uint16_t k = keys.front();
    keys.pop_front();
    return k;
  }
  bool break_pressed() override { return break_flag; }
  [[noreturn]] void end(std::uint8_t status) override { throw ProgramEnded{status}; }

  console::Cell& cell(int column, int row) {
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
  }
  dos::ScreenPlace hardware_cursor() const { return cursor_; }
  // The keyboard ran dry: the real wait would block for ever.
  struct NoMoreKeys {};

  bool graphics = false;
  bool break_flag = false;
  std::deque<std::uint16_t> keys;
  std::string log;
  std::string teletype;
  int cells_written = 0;
  std::function<void()> on_wait;  // runs before each wait, as a key pressed then would

 private:
  int columns_;
  int rows_;
  std::vector<console::Cell> cells_;
  dos::ScreenPlace cursor_{};
};

}  // namespace glimvora::testing
