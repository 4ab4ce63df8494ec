// Built when the POSIX terminal display is not: figure (a) then has the
// model and the peers only, and there is no figure (b).
#include <cstdio>

#include "terminal_measures.hpp"

namespace glimvora::bench {

std::vector<Measure> terminal_measures() { return {}; }

std::vector<Row> output_size_rows(const std::vector<NamedInput>&, const std::map<std::string, std::size_t>&) {
  std::fprintf(stderr, "figure (b) skipped: the POSIX terminal display is not built here\n");
  return {};
}

}  // namespace glimvora::bench
