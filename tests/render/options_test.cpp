// The command line: POSIX-style options, the format by name or extension,
// and the usage errors.
#include "render/options.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace glimvora::render {
namespace {

// Taking the vector by value lets a test pass a braced list straight in. The program name is not
// among the words, so args[0] is the first real argument.
ParsedOptions parse(std::vector<const char*> args) { return parse_options(args); }

// A lone "-" must parse like a missing name, for input and output alike. An explicit format wins
// over the extension: "-f text -o x.png" gives Text. After "--" even "-o" is a file name.
TEST(Options, FormsOfTheSameOptions) {
  struct Case {
    std::vector<const char*> args;
    std::string input, output;
    Format format;
    int scale;
  } cases[] = {
      {{"art.ans"}, "art.ans", "", Format::Ansi, 1},
      {{}, "", "", Format::Ansi, 1},
      {{"-"}, "", "", Format::Ansi, 1},
      {{"-o", "a.png", "art.ans"}, "art.ans", "a.png", Format::Png, 1},
      {{"-oa.png", "art.ans"}, "art.ans", "a.png", Format::Png, 1},
      {{"--output=a.PNG", "art.ans"}, "art.ans", "a.PNG", Format::Png, 1},
      {{"--output", "page.htm", "art.ans"}, "art.ans", "page.htm", Format::Html, 1},
      {{"art.ans", "-o", "out.txt"}, "art.ans", "out.txt", Format::Text, 1},
      {{"-o", "x.ansi", "art.ans"}, "art.ans", "x.ansi", Format::Ansi, 1},
      {{"-f", "text", "-o", "x.png", "art.ans"}, "art.ans", "x.png", Format::Text, 1},
      {{"--format=png", "--scale", "3", "-o", "picture", "a"}, "a", "picture", Format::Png, 3},
      {{"--", "-o"}, "-o", "", Format::Ansi, 1},
      {{"-o", "-", "art.ans"}, "art.ans", "", Format::Ansi, 1},
  };
  for (const auto& c : cases) {
    const ParsedOptions p = parse(c.args);
    // The empty argument list has no args[0] to read, so it gets a label of its own.
    const std::string shown = c.args.empty() ? "(none)" : c.args[0];
    // ASSERT ends the whole test here, since the fields below mean little once parsing has failed.
    ASSERT_EQ(p.error, "") << shown;
    EXPECT_EQ(p.options.input, c.input) << shown;
    EXPECT_EQ(p.options.output, c.output) << shown;
    EXPECT_EQ(p.options.format, c.format) << shown;
    EXPECT_EQ(p.options.scale, c.scale) << shown;
  }
  // The name a.png makes the format png, which --9px, --split and --font require.
  const ParsedOptions p =
      parse({"--ice", "--blink", "--screen", "--9px", "--split", "-o", "a.png", "--font", "f.psf"});
  EXPECT_EQ(p.options.bit_seven, console::BitSeven::Blink);  // the last one given
  EXPECT_TRUE(p.options.screen_only && p.options.nine_pixel && p.options.split);
  EXPECT_EQ(p.options.font, "f.psf");
  // Short options that take no value may share one dash, and the V behind it must not undo the h.
  EXPECT_EQ(parse({"-hV"}).options.help, true);
}

// Messages are compared whole, so rewording one in the parser means changing it here. "--scale=2
// a" names no output and falls back to ansi, hence the png-only error; "--split -f png a" gets
// past that check and fails on the missing output name instead.
TEST(Options, UsageErrors) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  } cases[] = {
      {{"a", "b"}, "only one FILE can be rendered at a time"},
      {{"-x"}, "unknown option -x"},
      {{"--colour"}, "unknown option --colour"},
      {{"-o"}, "-o needs a value"},
      {{"--format"}, "--format needs a value"},
      {{"--screen=yes"}, "--screen takes no value"},
      {{"--format=gif", "a"}, "unknown format 'gif' (png, html, ansi or text)"},
      {{"--scale=0", "a"}, "--scale takes a whole number from 1 to 8, not '0'"},
      {{"--scale=2x", "a"}, "--scale takes a whole number from 1 to 8, not '2x'"},
      {{"-o", "art.jpg", "a"},
       "cannot tell the format from the name art.jpg: give --format png, html, ansi or text"},
      {{"--9px", "-o", "a.html", "a"}, "--font, --9px, --scale and --split are for png output only"},
      {{"--scale=2", "a"}, "--font, --9px, --scale and --split are for png output only"},
      {{"--split", "-f", "png", "a"}, "--split writes several files: give their name with --output"},
  };
  // Every case here has at least one word, so args[0] needs no guard.
  for (const auto& c : cases) EXPECT_EQ(parse(c.args).error, c.error) << c.args[0];
}

}  // namespace
}  // namespace glimvora::render
