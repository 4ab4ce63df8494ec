#pragma once
#include <windows.h>

#include "console/console.hpp"
#include "front/terminal_control.hpp"
#include "windows/console_display.hpp"
#include "windows/console_keys.hpp"
#include "windows/start_layout.hpp"

namespace glimvora::windows {

// The Windows console behind the model: the screen buffer (CONOUT$) that
// the display writes cells into, and the input buffer (CONIN$) the keys come
// from, so standard input and output may be redirected. Without a console
// nothing is shown and there is no keyboard.
class WindowsConsole final : public front::TerminalControl {
 public:
  // Reads the start from the console. Ctrl-C and Ctrl-Break end the
  // process at once, as the system does, with nothing written.
  WindowsConsole();
  ~WindowsConsole() override;  // restore()
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  // The window covers the buffer (up to 234 rows), the cursor where the
  // console has it, startup_attr the low byte of the attribute under it.
  console::StartState start_state() const { return layout_.start; }
  console::Display& display() { return display_; }
  console::KeySource& keys() { return keys_; }

  // The console's input read as the file is read as the console gives it:
  // lines, echoed; Ctrl-Z and Enter end it.
  void begin_line_input() override;
  void end_line_input() override;
  // The console's input mode as it was. The cursor stands where the
  // model's is since the last flushing update.
  void restore() override;

 private:
  HANDLE output_;
  HANDLE input_;
  DWORD input_mode_ = 0;  // as it was at start
  DWORD key_mode_ = 0;
  bool have_input_mode_ = false;
  StartLayout layout_;
  ConsoleDisplay display_;
  ConsoleKeys keys_;
};

}  // namespace glimvora::windows
