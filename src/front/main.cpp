// glimvora: shows an ANSI art file on the terminal and waits for Enter;
// with /T it deletes the file afterwards.
#include <iostream>
#include <span>

#include "console/console.hpp"
#include "console/posix/terminal.hpp"
#include "front/posix_environment.hpp"
#include "front/posix_terminal_control.hpp"
#include "front/standard_streams.hpp"
#include "front/viewer.hpp"

int main(int argc, char** argv) {
  using namespace glimvora;
  front::hold_closed_standard_streams();
  // The console starts before anything else: every screen begins from it.
  console::posix::Terminal terminal;
  console::Console console(terminal.start_state(), terminal.display(), terminal.keys());
  front::PosixEnvironment environment;
  front::PosixTerminalControl control(terminal);
  front::Viewer viewer(console, environment, control, std::cerr);
  try {
    const int status = viewer.run(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
    // While the console still exists: the cursor is left where its own is.
    terminal.restore();
    return status;
  } catch (const console::posix::OutputLost&) {
    // Nothing more can be shown; the file stays.
    terminal.restore();
    return 1;
  }
}
