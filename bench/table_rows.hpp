#pragma once
#include <cstdio>
#include <string>
#include <vector>

// The rows of the results table, one line of tab-separated fields each, so
// that the C++ figures and the shell-measured ones print as one table
// (bench/print_table.sh lays them out).
namespace glimvora::bench {

struct Spread {
  double median = 0;
  double min = 0;
  double max = 0;
};
Spread spread_of(std::vector<double> samples);

// A ratio target: the measured ratio must be at least (or at most) `bound`.
struct Target {
  enum Kind { None, AtLeast, AtMost } kind = None;
  double bound = 0;
};

struct Row {
  std::string figure;   // a, b, c, d
  std::string input;    // corpus_1mb, dense_sgr, ...
  std::string measure;  // what was measured
  Spread value;
  std::string unit;
  std::string versus;  // the peer the ratio is taken against, or empty
  Spread ratio;        // value / peer
  Target target;
};

// Writes the header once per file, when `header` is set.
void write_rows(std::FILE* out, const std::vector<Row>& rows, bool header);

}  // namespace glimvora::bench
