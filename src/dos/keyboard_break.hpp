#pragma once
#include "dos/pc.hpp"

namespace glimvora::dos {

// Ctrl-Break ends the program at its next character written or key read:
// the keys still in the keyboard queue are dropped, "^C" and a line end are
// written at the cursor, and the status is 255. Nothing more of the picture
// is shown and nothing is deleted. Returns when no break was pressed.
void act_on_break(Pc& pc);

constexpr std::uint8_t break_status = 255;

}  // namespace glimvora::dos
