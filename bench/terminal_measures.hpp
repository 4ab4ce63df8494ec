#pragma once
#include <vector>

#include "in_memory_measures.hpp"

namespace glimvora::bench {

// The whole chain with the POSIX terminal display encoding into memory, one
// measure per colour mode; none where that display is not built.
std::vector<Measure> terminal_measures();

}  // namespace glimvora::bench
