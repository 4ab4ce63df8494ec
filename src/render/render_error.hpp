#pragma once
#include <stdexcept>
#include <string>

namespace glimvora::render {

// A failure that ends the run: its text is the one line the user sees,
// after "glimvora-render: ".
struct RenderError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "NAME: the system's reason" for the errno of a failed call.
std::string system_reason(const std::string& name, int error);

}  // namespace glimvora::render
