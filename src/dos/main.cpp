// glimvora for DOS: shows an ANSI art file on the PC's text screen and
// waits for Enter; with /T it deletes the file afterwards. The run is the
// shared one; the console backend, the system calls and this entry are DOS's.
#include <cstdint>

#include "console/console.hpp"
#include "dos/bios_keys.hpp"
#include "dos/bios_pc.hpp"
#include "dos/break_hooks.hpp"
#include "dos/command_tail.hpp"
#include "dos/dos_environment.hpp"
#include "dos/runtime.hpp"
#include "dos/screen_start.hpp"
#include "dos/standard_output_line.hpp"
#include "dos/text_screen.hpp"
#include "front/terminal_control.hpp"
#include "front/viewer.hpp"

// The command tail in the program segment prefix: a length byte, then the text.
extern "C" const std::uint8_t glimvora_command_tail[128];

namespace {
// The text screen has no settings of its own to give back: the picture and
// its colours stay as they are, and DOS reads its keyboard as a file itself.
class TextScreenControl final : public glimvora::front::TerminalControl {
 public:
  void begin_line_input() override {}
  void end_line_input() override {}
  void restore() override {}
};
}  // namespace

int glimvora::dos::runtime::program_main() {
  using namespace glimvora;
  dos::break_hooks::install();
  // The console starts before anything else: every screen begins from it.
  // The objects live in the program's data, not on its small stack.
  static dos::BiosPc pc;
  const console::StartState start = dos::start_screen(pc);
  static dos::TextScreen screen(pc);
  static dos::BiosKeys keys(pc);
  static console::Console console(start, screen, keys);
  static dos::CommandTail tail(glimvora_command_tail + 1, glimvora_command_tail[0]);
  static dos::DosEnvironment environment;
  static TextScreenControl control;
  static dos::StandardOutputLine errors;
  static front::Viewer viewer(console, environment, control, errors);
  return viewer.run(tail.arguments());
}
