#pragma once
#include <cstdint>

#include "console/console.hpp"

namespace glimvora::dos {

// What the DOS console needs of the PC: the video BIOS and the text-mode
// video memory of the active page, the keyboard BIOS, the break flag and
// the program's end. BiosPc is the machine itself; the tests drive a fake.
// Places are 0-based on the screen.
struct ScreenPlace {
  int column = 0;
  int row = 0;
};

class Pc {
 public:
  virtual ~Pc() = default;

  // The screen at start.
  virtual bool graphics_mode() = 0;
  // The 80 x 25 colour text mode (mode 3); it clears the screen.
  virtual void set_colour_text_mode() = 0;
  // The text mode's size as the video BIOS reports it.
  virtual int columns() = 0;
  virtual int rows() = 0;
  virtual ScreenPlace cursor() = 0;
  // The attribute of the cell under the cursor, as the adapter holds it.
  virtual console::Attribute attribute_under_cursor() = 0;

  // Output.
  virtual void write_cells(int column, int row, const console::Cell* cells, int count) = 0;
  // Scrolls the rectangle (corners inclusive) up one row; its bottom row
  // becomes blanks in `blank`.
  virtual void scroll_up(int left, int top, int right, int bottom, console::Attribute blank) = 0;
  virtual void set_cursor(int column, int row) = 0;
  virtual void beep() = 0;
  // Text at the cursor as a teletype writes it (CR, LF, scrolling).
  virtual void write_text(const char* text) = 0;

  // The keyboard: a key is its scan code in the high byte and its
  // character in the low byte.
  virtual bool key_waiting() = 0;
  virtual std::uint16_t wait_for_key() = 0;
  // Ctrl-Break was pressed since the program started.
  virtual bool break_pressed() = 0;

  [[noreturn]] virtual void end(std::uint8_t status) = 0;
};

}  // namespace glimvora::dos
