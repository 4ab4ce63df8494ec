#pragma once
#include <map>
#include <string>
#include <vector>

#include "in_memory_measures.hpp"
#include "inputs.hpp"
#include "table_rows.hpp"

namespace glimvora::bench {

// The whole chain with the POSIX terminal display encoding into memory, one
// measure per colour mode; none where that display is not built.
std::vector<Measure> terminal_measures();

// Figure (b): bytes the terminal display writes per input byte in each
// colour mode, against the size of the iconv conversion of the same input.
// Empty where the display is not built.
std::vector<Row> output_size_rows(const std::vector<NamedInput>& inputs,
                                  const std::map<std::string, std::size_t>& iconv_sizes);

}  // namespace glimvora::bench
