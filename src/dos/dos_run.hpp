#pragma once
#include <span>

#include "console/console.hpp"

namespace glimvora::dos {

// One run of the DOS program, from its arguments to its exit status: the
// usage screen, or the file shown, the wait for Enter and, in delete mode,
// the deletion. The console has been started before.
//
// The shared run sequence still needs a hosted C++ library; until it
// builds without one, this sequence drives the shared screens, interpreter
// and console model itself.
int run(console::Console& console, std::span<const char* const> arguments);

}  // namespace glimvora::dos
