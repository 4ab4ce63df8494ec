#pragma once
#include <string>

#include "console/console.hpp"

namespace glimvora::front {

// The usage screen: what the command line takes.
void show_usage(console::Console& console);
// The message that the file could not be opened, naming it (the message
// line cut at 255 bytes).
void show_open_failure(console::Console& console, const std::string& name);

}  // namespace glimvora::front
