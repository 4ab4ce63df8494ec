#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/shown_colours.hpp"

namespace glimvora::render {

enum class Format : std::uint8_t { Png, Html, Ansi, Text };

inline constexpr const char* default_font = "/usr/share/consolefonts/default8x16.psf.gz";

struct Options {
  std::string input;   // empty: standard input
  std::string output;  // empty: standard output
  std::optional<Format> format;
  std::optional<console::BitSeven> bit_seven;  // --ice / --blink; else SAUCE's flag
  bool screen_only = false;
  bool info = false;
  std::string font = default_font;
  bool nine_pixel = false;
  int scale = 1;
  bool split = false;
  bool help = false;
  bool version = false;
};

// The command line without the program's name: the options, or why they
// cannot be taken (a usage error).
struct ParsedOptions {
  Options options;
  std::string error;
};
ParsedOptions parse_options(std::span<const char* const> arguments);

// The format of an output file by its extension (.png, .html/.htm, .ansi,
// .txt, case ignored), if it has one of those.
std::optional<Format> format_of_name(std::string_view path);

// The text of --help.
extern const char* const usage_text;

}  // namespace glimvora::render
