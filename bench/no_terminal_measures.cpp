// Built when the POSIX terminal display is not: figure (a) then has the
// model and the peers only.
#include "terminal_measures.hpp"

namespace glimvora::bench {

std::vector<Measure> terminal_measures() { return {}; }

}  // namespace glimvora::bench
