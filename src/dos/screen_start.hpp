#pragma once
#include "console/console.hpp"
#include "dos/pc.hpp"

namespace glimvora::dos {

// Brings the screen into a text mode and reads what the console starts
// from: a graphics mode is switched to the 80 x 25 colour text mode; the
// screen is the text mode's size as the BIOS reports it (so a 43- or 50-row
// mode gives a taller window until the first guarded write); the cursor is
// where it stands; startup_attr is the attribute under it without bit 7.
// The adapter's setting for bit 7 (blink or bright background) is left alone.
console::StartState start_screen(Pc& pc);

}  // namespace glimvora::dos
