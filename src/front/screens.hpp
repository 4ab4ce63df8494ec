#pragma once
#include <string_view>

#include "console/console.hpp"

namespace glimvora::front {

// The usage screen: what the command line takes.
void show_usage(console::Console& console);
// The message that the file could not be opened, naming it (the message
// line cut at 255 bytes).
void show_open_failure(console::Console& console, std::string_view name);

}  // namespace glimvora::front
