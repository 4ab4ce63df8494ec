/*
 * Writes the usage and open-failure screens to the console line by line, setting a colour before
 * each group of lines. Both end by setting light grey, so what is written next does not take on
 * their colours. Neither presents the console; Viewer::finish does that afterwards.
 */
#include "front/screens.hpp"

#include <string_view>

#include "front/short_text.hpp"
#include "front/texts.hpp"

namespace glimvora::front {

namespace {
constexpr std::uint8_t green = 2;
constexpr std::uint8_t cyan = 3;
constexpr std::uint8_t magenta = 5;
constexpr std::uint8_t light_grey = 7;
constexpr std::uint8_t light_red = 12;
constexpr std::uint8_t yellow = 14;

// Without a text it passes a null pointer and length 0, which gives the blank lines.
void write_line(console::Console& console, std::string_view text = {}) {
  console.write_line(text.data(), static_cast<int>(text.size()));
}
}  // namespace

void show_usage(console::Console& console) {
  write_line(console);
  console.set_foreground(magenta);
  write_line(console, texts::title);
  write_line(console, texts::acknowledgement);
  write_line(console);
  console.set_foreground(cyan);
  write_line(console, texts::usage);
  write_line(console, texts::extension);
  write_line(console);
  write_line(console, texts::alternative_use);
  write_line(console, texts::documentation);
  write_line(console);
  console.set_foreground(green);
  write_line(console, texts::utilities);
  write_line(console, texts::web_address);
  console.set_foreground(light_grey);
  write_line(console);
}

void show_open_failure(console::Console& console, std::string_view name) {
  // One text of at most 255 bytes: a long name loses the full stop first,
  // then its own end.
  ShortText message;
  // The opening text takes 50 bytes: a name of 204 still gets its full stop, one of 205 loses it,
  // and one of 206 loses its last byte too.
  message.append(texts::open_problem).append(name).append(".");

  write_line(console);
  console.set_foreground(light_red);
  write_line(console, message.view());
  write_line(console);
  console.set_foreground(yellow);
  write_line(console, texts::check_request);
  console.set_foreground(light_grey);
}

}  // namespace glimvora::front
