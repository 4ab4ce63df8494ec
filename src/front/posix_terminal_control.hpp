/*
 * Hands the run's terminal requests straight on to one console::posix::Terminal and keeps no state
 * of its own. The terminal is held by reference, not owned, so it must outlive this object.
 */
#pragma once
#include "console/posix/terminal.hpp"
#include "front/terminal_control.hpp"

namespace glimvora::front {

// The run's view of the POSIX terminal.
class PosixTerminalControl final : public TerminalControl {
 public:
  explicit PosixTerminalControl(console::posix::Terminal& terminal) : terminal_(terminal) {}
  bool input_is_keyboard() const override { return terminal_.input_is_keyboard(); }
  void begin_line_input() override { terminal_.begin_line_input(); }
  void end_line_input() override { terminal_.end_line_input(); }
  void restore() override { terminal_.restore(); }

 private:
  console::posix::Terminal& terminal_;
};

}  // namespace glimvora::front
