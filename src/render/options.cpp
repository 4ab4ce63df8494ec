/*
 * Turns the argument list into an Options value or one piece of error text. parse_options walks
 * the arguments through a shared cursor, so an option that needs a value can take the following
 * argument before the loop sees it. Long and short spellings both end in apply, which sets one
 * field by its long name. Errors travel back as strings, empty meaning success, and the first one
 * stops the walk. Checks that involve several options run once after the walk, so they do not
 * depend on the order in which the options were given.
 */
#include "render/options.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace glimvora::render {

const char* const usage_text =
    "Usage: glimvora-render [OPTION]... [FILE]\n"
    "Renders an ANSI art file (FILE, or standard input when FILE is - or absent)\n"
    "as the viewer shows it: every row that scrolled off the 80 x 25 screen, then\n"
    "the last screen.\n"
    "\n"
    "  -o, --output=PATH  write to PATH (default: standard output)\n"
    "  -f, --format=FMT   png, html, ansi or text (default: by the extension of\n"
    "                     PATH: .png, .html or .htm, .ansi, .txt; else ansi)\n"
    "      --screen       only the last 80 x 25 screen\n"
    "      --ice          bit 7 is a bright background (iCE colours)\n"
    "      --blink        bit 7 is blink (the default, unless SAUCE says iCE)\n"
    "      --info         print the file's SAUCE record and render nothing\n"
    "png only:\n"
    "      --font=PATH    a PSF1 or PSF2 font (default:\n"
    "                     /usr/share/consolefonts/default8x16.psf.gz)\n"
    "      --9px          9-pixel cells, the ninth column as the VGA made it\n"
    "      --scale=N      every pixel N x N (1-8)\n"
    "      --split        a picture taller than 65535 pixels as several images,\n"
    "                     PATH-1.png, PATH-2.png, ...\n"
    "\n"
    "  -h, --help         show this text\n"
    "  -V, --version      show the version\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 a usage error.\n";

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char holding a non-ASCII byte can be.
std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The match is exact and case matters, so "PNG" is refused here although the extension .PNG is
// accepted. The plain format is called "text" here but .txt as an extension.
std::optional<Format> format_named(std::string_view name) {
  if (name == "png") return Format::Png;
  if (name == "html") return Format::Html;
  if (name == "ansi") return Format::Ansi;
  if (name == "text") return Format::Text;
  return std::nullopt;
}

// Options that take a value, by long name, with their short letter.
struct ValueOption {
  std::string_view name;
  char letter;
};
// A letter of 0 means there is no short form; it cannot match, since no argument contains a zero
// byte. A new option with a value needs an entry here as well as a branch in apply, or it is
// parsed as a plain switch.
constexpr ValueOption value_options[] = {{"output", 'o'}, {"format", 'f'}, {"font", 0}, {"scale", 0}};

// Applies one option; an error text, or empty.
std::string apply(Options& o, std::string_view name, std::string_view value) {
  if (name == "output") {
    // "-" is stored as the empty string, the one mark for standard output that the later checks
    // look at.
    o.output = value == "-" ? "" : std::string(value);
  } else if (name == "format") {
    o.format = format_named(value);
    if (!o.format) return "unknown format '" + std::string(value) + "' (png, html, ansi or text)";
  } else if (name == "font") {
    o.font = value;
  } else if (name == "scale") {
    int n = 0;
    // The end check refuses trailing text, so "2x" fails although 2 was read. An empty value or
    // one too large for int sets ec.
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc{} || end != value.data() + value.size() || n < 1 || n > 8)
      return "--scale takes a whole number from 1 to 8, not '" + std::string(value) + "'";
    o.scale = n;
  } else if (name == "screen") {
    o.screen_only = true;
  } else if (name == "ice") {
    // This and --blink write the same field, so the later of the two wins.
    o.bit_seven = console::BitSeven::BrightBackground;
  } else if (name == "blink") {
    o.bit_seven = console::BitSeven::Blink;
  } else if (name == "info") {
    o.info = true;
  } else if (name == "9px") {
    o.nine_pixel = true;
  } else if (name == "split") {
    o.split = true;
  } else if (name == "help") {
    o.help = true;
  } else if (name == "version") {
    o.version = true;
  } else {
    return "unknown option --" + std::string(name);
  }
  return "";
}

bool takes_value(std::string_view name) {
  return std::any_of(std::begin(value_options), std::end(value_options),
                     [&](const ValueOption& v) { return v.name == name; });
}

// Gives the long name so that short options share apply's branches; an empty result means an
// unknown letter.
std::string long_name_of(char letter) {
  for (const ValueOption& v : value_options)
    if (v.letter == letter) return std::string(v.name);
  if (letter == 'h') return "help";
  if (letter == 'V') return "version";
  return "";
}

}  // namespace

std::optional<Format> format_of_name(std::string_view path) {
  const auto slash = path.rfind('/');
  const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = base.rfind('.');
  // A dot at the start marks a hidden file, not an extension, so ".png" has no format. Only the
  // last path component is searched, so the dot in "out.d/art" does not count.
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  const std::string extension = lower(base.substr(dot + 1));
  if (extension == "png") return Format::Png;
  if (extension == "html" || extension == "htm") return Format::Html;
  if (extension == "ansi") return Format::Ansi;
  if (extension == "txt") return Format::Text;
  return std::nullopt;
}

namespace {

// The command line, one argument at a time; an option's value may be the
// next one.
class Arguments {
 public:
  explicit Arguments(std::span<const char* const> arguments) : arguments_(arguments) {}
  // At the end it returns false and leaves arg as it was.
  bool next(std::string_view& arg) {
    if (at_ == arguments_.size()) return false;
    arg = arguments_[at_++];
    return true;
  }

 private:
  std::span<const char* const> arguments_;
  std::size_t at_ = 0;
};

// --name, --name=value or --name value.
std::string long_option(Options& o, std::string_view arg, Arguments& rest) {
  const auto equals = arg.find('=');
  // For "--scale=4" equals is 7, so five characters from position 2 give "scale" and the value
  // starts at 8. Only the first '=' splits: "--output=a=b" writes to "a=b".
  const std::string_view name = arg.substr(2, equals == std::string_view::npos ? equals : equals - 2);
  const bool has_value = equals != std::string_view::npos;
  if (!takes_value(name))
    return has_value ? "--" + std::string(name) + " takes no value" : apply(o, name, "");
  std::string_view value;
  if (has_value) return apply(o, name, arg.substr(equals + 1));
  // The next argument is taken as it stands, even if it begins with a dash; "--output -" relies on
  // this.
  if (rest.next(value)) return apply(o, name, value);
  return "--" + std::string(name) + " needs a value";
}

// Short options, grouped as -hV; a value follows its letter or is the next
// argument (-oFILE, -o FILE).
std::string short_options(Options& o, std::string_view arg, Arguments& rest) {
  for (std::size_t k = 1; k < arg.size(); ++k) {
    const std::string name = long_name_of(arg[k]);
    const std::string option{'-', arg[k]};
    if (name.empty()) return "unknown option " + option;
    if (takes_value(name)) {
      // What is left of the group is the value, so a letter with a value ends the group: in "-ho
      // art.png" h is applied, then o finds nothing left and takes "art.png".
      std::string_view value = arg.substr(k + 1);
      if (value.empty() && !rest.next(value)) return option + " needs a value";
      return apply(o, name, value);
    }
    if (std::string error = apply(o, name, ""); !error.empty()) return error;
  }
  return "";
}

// What no single option can tell: the format, and options that do not go
// with it.
std::string settle_format(Options& o) {
  // An explicit format wins. Standard output has no name to judge by and gets ansi; a file name
  // without a known extension leaves the format empty for the next check to report.
  if (!o.format) o.format = o.output.empty() ? Format::Ansi : format_of_name(o.output);
  if (!o.format)
    return "cannot tell the format from the name " + o.output + ": give --format png, html, ansi or text";
  // The values are compared with their defaults, so "--scale=1" passes with html output.
  if (*o.format != Format::Png && (o.font != default_font || o.nine_pixel || o.scale != 1 || o.split))
    return "--font, --9px, --scale and --split are for png output only";
  if (o.split && o.output.empty()) return "--split writes several files: give their name with --output";
  return "";
}

}  // namespace

ParsedOptions parse_options(std::span<const char* const> arguments) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  Arguments rest(arguments);
  bool have_input = false;
  bool options_ended = false;
  std::string_view arg;
  while (parsed.error.empty() && rest.next(arg)) {
    // The size test comes before arg[0] is read, so an empty argument counts as a FILE and is not
    // indexed.
    if (options_ended || arg == "-" || arg.size() < 2 || arg[0] != '-') {
      // A separate flag is needed because an empty input already means standard input: "- a.ans"
      // is still two files.
      if (have_input) parsed.error = "only one FILE can be rendered at a time";
      have_input = true;
      o.input = arg == "-" ? "" : std::string(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else {
      parsed.error = arg.starts_with("--") ? long_option(o, arg, rest) : short_options(o, arg, rest);
    }
  }
  // Help, version and info produce no picture, so a format that cannot be told is no error with
  // them.
  if (parsed.error.empty() && !o.help && !o.version && !o.info) parsed.error = settle_format(o);
  return parsed;
}

}  // namespace glimvora::render
