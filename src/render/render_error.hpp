#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace glimvora::render {

// A failure that ends the run: its text is the one line the user sees,
// after "glimvora-render: ".
struct RenderError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A name as it may stand in a line on the terminal (the viewer's rule for
// its error lines): control bytes, and in UTF-8 malformed sequences, as "?".
std::string printable(std::string_view name, bool utf8);

// "NAME: the system's reason" for the errno of a failed call.
std::string system_reason(const std::string& name, int error);

}  // namespace glimvora::render
