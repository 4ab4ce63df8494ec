/*
 * Drives the real screen and keyboard for the display code. The mode, page, size and video memory
 * address are read once into fields, and later calls work from those fields without asking the
 * BIOS again. Cells are copied straight into video memory, while the cursor, scrolling and plain
 * text go through BIOS calls.
 */
#include "dos/bios_pc.hpp"

#include "dos/bios.hpp"
#include "dos/break_hooks.hpp"
#include "dos/runtime.hpp"

namespace glimvora::dos {

namespace {
constexpr std::uint8_t colour_text_80x25 = 3;
constexpr std::uint8_t monochrome_text = 7;
constexpr std::uint8_t last_standard_mode = 0x13;
constexpr std::uint16_t vesa_graphics = 0x10;
}  // namespace

BiosPc::BiosPc() : enhanced_keyboard_(bios::enhanced_keyboard()) { read_mode(); }

// Must run again after each mode change, or write_cells would compute addresses from the old
// mode's width, segment and page.
void BiosPc::read_mode() {
  const bios::VideoState state = bios::video_state();
  mode_ = state.mode;
  page_ = state.page;
  columns_ = state.columns;
  rows_ = bios::text_rows();
  // Monochrome text memory starts at segment B000h, colour text memory at B800h.
  video_segment_ = mode_ == monochrome_text ? 0xB000 : 0xB800;
  page_start_ = bios::read_far16(bios::data_area::segment, bios::data_area::page_offset);
}

bool BiosPc::graphics_mode() {
  // Modes 0-3 and 7 are the standard text modes, 4-6 and 8-13h graphics.
  // Above them the modes are the adapter's own: its VESA BIOS says which;
  // one that cannot say is taken for graphics, so the picture still shows.
  if (mode_ <= last_standard_mode) return mode_ > 3 && mode_ != monochrome_text;
  // Left at 0 when the VESA call fails; the || then gives true before it is looked at.
  std::uint16_t attributes = 0;
  return !bios::vesa_current_mode_attributes(attributes) || (attributes & vesa_graphics) != 0;
}

void BiosPc::set_colour_text_mode() {
  bios::set_video_mode(colour_text_80x25);
  read_mode();
}

ScreenPlace BiosPc::cursor() {
  const bios::Place place = bios::cursor(page_);
  return {place.column, place.row};
}

console::Attribute BiosPc::attribute_under_cursor() {
  // The cell comes back with the character in its low byte, so the shift leaves the attribute.
  return static_cast<console::Attribute>(bios::cell_at_cursor(page_) >> 8);
}

void BiosPc::write_cells(int column, int row, const console::Cell* cells, int count) {
  static_assert(sizeof(console::Cell) == 2,
                "a cell is a glyph byte and an attribute byte, as in video memory");
  // Two bytes a cell, rows end to end: column 5 of row 2 at 80 columns with the page at 0 is (160
  // + 5) * 2 = 330. Nothing is clipped, so a run past the right edge goes on in the next row.
  const auto offset = static_cast<std::uint16_t>(page_start_ + (row * columns_ + column) * 2);
  bios::copy_to_far(video_segment_, offset, cells, static_cast<std::size_t>(count) * 2);
}

void BiosPc::scroll_up(int left, int top, int right, int bottom, console::Attribute blank) {
  auto place = [](int column, int row) {
    return bios::Place{static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)};
  };
  bios::scroll_up(place(left, top), place(right, bottom), blank);
}

void BiosPc::set_cursor(int column, int row) {
  bios::set_cursor(page_, {static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)});
}

// The teletype function sounds BEL on the PC speaker and writes nothing.
void BiosPc::beep() { bios::teletype(7, page_); }

void BiosPc::write_text(const char* text) {
  // Stops at the terminating zero. A line feed only moves down, so a new line needs CR as well.
  for (; *text; ++text) bios::teletype(*text, page_);
}

bool BiosPc::key_waiting() { return bios::key_waiting(enhanced_keyboard_); }

std::uint16_t BiosPc::wait_for_key() { return bios::wait_for_key(enhanced_keyboard_); }

bool BiosPc::break_pressed() { return break_hooks::break_pressed(); }

void BiosPc::end(std::uint8_t status) { runtime::end_program(status); }

}  // namespace glimvora::dos
