#include "render/render_error.hpp"

#include <cstring>

#include "front/printable_name.hpp"
#include "render/platform.hpp"

namespace glimvora::render {

std::string shown_name(const std::string& path, Platform& platform) {
  return front::printable_name(path, platform.text_is_utf8());
}

std::string system_reason(const std::string& name, int error) { return name + ": " + std::strerror(error); }

}  // namespace glimvora::render
