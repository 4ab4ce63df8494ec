// glimvora: shows an ANSI art file on the terminal and waits for Enter;
// with /T it deletes the file afterwards.
#include <span>

#include "console/console.hpp"
#include "console/output_lost.hpp"
#include "front/viewer.hpp"
#include "posix/posix_environment.hpp"
#include "posix/posix_terminal_control.hpp"
#include "posix/standard_error_line.hpp"
#include "posix/standard_streams.hpp"
#include "posix/terminal.hpp"

int main(int argc, char** argv) {
  using namespace glimvora;
  posix::hold_closed_standard_streams();
  // Before the terminal is taken over: the action it gives back at the end
  // is this one.
  posix::ignore_broken_pipes();
  // The console starts before anything else: every screen begins from it.
  posix::Terminal terminal;
  console::Console console(terminal.start_state(), terminal.display(), terminal.keys());
  posix::PosixEnvironment environment;
  posix::PosixTerminalControl control(terminal);
  posix::StandardErrorLine errors;
  front::Viewer viewer(console, environment, control, errors);
  try {
    const int status = viewer.run(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
    // While the console still exists: the cursor is left where its own is.
    terminal.restore();
    return status;
  } catch (const console::OutputLost&) {
    // Nothing more can be shown; the file stays.
    terminal.restore();
    return 1;
  }
}
