#pragma once
#include <cstdio>
#include <span>

#include "render/platform.hpp"

namespace glimvora::render {

// One run of glimvora-render: `arguments` without the program's own name.
// Writes the picture, or --info, --help or --version to standard output or
// the named file; warnings and the one line of an error to `errors`.
// Returns the exit status: 0 done, 1 a failure, 2 a usage error.
int run(std::span<const char* const> arguments, Platform& platform, std::FILE* errors);

}  // namespace glimvora::render
