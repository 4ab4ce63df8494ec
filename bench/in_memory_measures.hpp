#pragma once
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "inputs.hpp"

namespace glimvora::bench {

// One thing measured in memory on every input: the CP437 bytes and their
// UTF-8 conversion are given, the body loops over the benchmark state.
struct Measure {
  std::string name;       // benchmark name, no spaces
  std::string label;      // as the table shows it
  bool ours = false;      // compared with the peers
  bool targeted = false;  // the targets of figure (a) apply
  std::function<void(benchmark::State&, const Bytes&, const std::vector<char>& utf8)> body;
};

// The interpreter and model on the null display, the terminal display
// encoding into memory where it is built, and the two peers.
std::vector<Measure> in_memory_measures();

}  // namespace glimvora::bench
