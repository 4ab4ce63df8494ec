#pragma once

namespace glimvora::front {

// What the run asks of the terminal beyond the console's display and keys.
class TerminalControl {
 public:
  virtual ~TerminalControl() = default;

  // The input is the keyboard itself (Environment::input_is_keyboard): it is
  // read as the terminal gives it, between begin_line_input and
  // end_line_input.
  virtual void begin_line_input() = 0;
  virtual void end_line_input() = 0;
  // The terminal's settings and colours back as they were; before a message
  // goes to standard error. Safe to call more than once.
  virtual void restore() = 0;
};

}  // namespace glimvora::front
