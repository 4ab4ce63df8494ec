// glimvora for DOS: shows an ANSI art file on the PC's text screen and
// waits for Enter; with /T it deletes the file afterwards.
#include <cstdint>

#include "console/console.hpp"
#include "dos/bios_keys.hpp"
#include "dos/bios_pc.hpp"
#include "dos/break_hooks.hpp"
#include "dos/command_tail.hpp"
#include "dos/dos_run.hpp"
#include "dos/runtime.hpp"
#include "dos/screen_start.hpp"
#include "dos/text_screen.hpp"

// The command tail in the program segment prefix: a length byte, then the text.
extern "C" const std::uint8_t glimvora_command_tail[128];

int glimvora::dos::runtime::program_main() {
  using namespace glimvora;
  dos::break_hooks::install();
  // The console starts before anything else: every screen begins from it.
  static dos::BiosPc pc;
  const console::StartState start = dos::start_screen(pc);
  static dos::TextScreen screen(pc);
  static dos::BiosKeys keys(pc);
  static console::Console console(start, screen, keys);
  static dos::CommandTail tail(glimvora_command_tail + 1, glimvora_command_tail[0]);
  return dos::run(console, tail.arguments());
}
