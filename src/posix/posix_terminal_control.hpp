/*
 * Hands line-input and restore calls straight on to a Terminal, keeping no state of its own.
 */
#pragma once
#include "front/terminal_control.hpp"
#include "posix/terminal.hpp"

namespace glimvora::posix {

// The run's view of the POSIX terminal.
class PosixTerminalControl final : public front::TerminalControl {
 public:
  explicit PosixTerminalControl(Terminal& terminal) : terminal_(terminal) {}
  void begin_line_input() override { terminal_.begin_line_input(); }
  void end_line_input() override { terminal_.end_line_input(); }
  void restore() override { terminal_.restore(); }

 private:
  // Held by reference, not owned: the Terminal must outlive this object.
  Terminal& terminal_;
};

}  // namespace glimvora::posix
