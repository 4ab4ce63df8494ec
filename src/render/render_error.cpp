/*
 * Builds the texts of error lines, collecting in a string what the front end's name printer would
 * otherwise send to an error stream.
 */
#include "render/render_error.hpp"

#include <cstring>

#include "front/printable_name.hpp"
#include "render/platform.hpp"

namespace glimvora::render {

namespace {
// An error line that keeps what it is given.
class Collected final : public front::ErrorLine {
 public:
  // Appends, so a name delivered in several pieces comes out whole; end() adds no newline.
  void write(std::string_view piece) override { text.append(piece); }
  void end() override {}
  std::string text;
};
}  // namespace

std::string printable(std::string_view name, bool utf8) {
  Collected line;
  front::write_printable_name(line, name, utf8);
  return line.text;
}

std::string shown_name(const std::string& path, Platform& platform) {
  return printable(path, platform.text_is_utf8());
}

std::string system_reason(const std::string& name, int error) { return name + ": " + std::strerror(error); }

}  // namespace glimvora::render
