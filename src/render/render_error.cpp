#include "render/render_error.hpp"

#include <cstring>

namespace glimvora::render {

std::string system_reason(const std::string& name, int error) { return name + ": " + std::strerror(error); }

}  // namespace glimvora::render
