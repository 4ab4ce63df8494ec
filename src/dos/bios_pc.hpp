#pragma once
#include "dos/pc.hpp"

namespace glimvora::dos {

// The PC itself, through its BIOS, its text-mode video memory and the
// program's break hook.
class BiosPc final : public Pc {
 public:
  BiosPc();

  bool graphics_mode() override;
  void set_colour_text_mode() override;
  int columns() override { return columns_; }
  int rows() override { return rows_; }
  ScreenPlace cursor() override;
  console::Attribute attribute_under_cursor() override;

  void write_cells(int column, int row, const console::Cell* cells, int count) override;
  void scroll_up(int left, int top, int right, int bottom, console::Attribute blank) override;
  void set_cursor(int column, int row) override;
  void beep() override;
  void write_text(const char* text) override;

  bool key_waiting() override;
  std::uint16_t wait_for_key() override;
  bool break_pressed() override;

  [[noreturn]] void end(std::uint8_t status) override;

 private:
  void read_mode();

  std::uint8_t mode_ = 0;
  std::uint8_t page_ = 0;
  int columns_ = 80;
  int rows_ = 25;
  std::uint16_t video_segment_ = 0xB800;
  std::uint16_t page_start_ = 0;  // the active page's offset in video memory
  bool enhanced_keyboard_ = false;
};

}  // namespace glimvora::dos
