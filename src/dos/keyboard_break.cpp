/*
 * Acts on a break only when called, by polling the flag in Pc.
 */
#include "dos/keyboard_break.hpp"

namespace glimvora::dos {

void act_on_break(Pc& pc) {
  if (!pc.break_pressed()) return;
  while (pc.key_waiting()) pc.wait_for_key();
  pc.write_text("^C\r\n");
  pc.end(break_status);
}

}  // namespace glimvora::dos
