/*
 * Carries out one run, from arguments to exit status. run() parses the options, answers help and
 * version requests itself and passes the rest to render(), which loads a font if needed, opens the
 * input, chooses a writer for the format and sends the canvas through it. A RenderError thrown on
 * the way skips the commit of the outputs and is caught in run(), which prints it as one line.
 */
#include "render/render.hpp"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include "render/canvas.hpp"
#include "render/html_writer.hpp"
#include "render/input.hpp"
#include "render/options.hpp"
#include "render/png_writer.hpp"
#include "render/progress.hpp"
#include "render/psf_font.hpp"
#include "render/render_error.hpp"
#include "render/text_writers.hpp"

#ifndef GLIMVORA_VERSION
// Must be a string literal, because run() joins it to the literals on either side.
#define GLIMVORA_VERSION "unknown"
#endif

namespace glimvora::render {

namespace {

constexpr const char* program = "glimvora-render";

void say(std::FILE* errors, const std::string& line) {
  std::fprintf(errors, "%s: %s\n", program, line.c_str());
}

void print(const std::string& text) {
  // Output to stdout may sit in a buffer, so a full disk can show up first at the flush; both
  // calls are checked.
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
    throw RenderError(system_reason("cannot write standard output", errno));
}

std::string title_for(const Input& input, const std::string& path) {
  // A SAUCE title wins when it is not empty. Otherwise the last path component serves:
  // "art/logo.ans" gives "logo.ans".
  if (input.sauce().sauce && !input.sauce().sauce->title.empty())
    return utf8_of_cp437(input.sauce().sauce->title);
  return path.empty() ? "standard input" : std::filesystem::path(path).filename().string();
}

int render(const Options& o, Platform& platform, std::FILE* errors) {
  // The font first: nothing is created when it cannot be read.
  std::unique_ptr<PsfFont> font;
  // The pointer stays null for the other formats; the PNG case below is the one place that
  // dereferences it.
  if (o.format == Format::Png) {
    if (o.output.empty() && platform.is_terminal(stdout))
      throw RenderError("will not write a PNG image to a terminal: give --output");
    font = std::make_unique<PsfFont>(PsfFont::load(o.font, shown_name(o.font, platform)));
  }
  Input input(o.input, platform);
  if (!input.sauce().problem.empty())
    say(errors, input.name() + ": " + input.sauce().problem + "; it is ignored");
  // Returns before the outputs are set up, so asking for information leaves the output file alone.
  if (o.info) {
    print(input.sauce().sauce ? describe(*input.sauce().sauce) : "no SAUCE record\n");
    return 0;
  }

  CanvasOptions canvas;
  canvas.screen_only = o.screen_only;
  // An explicit option decides; without one the record's iCE flag selects bright backgrounds, and
  // a file with no record gets blinking.
  canvas.bit_seven = o.bit_seven.value_or(input.sauce().sauce && input.sauce().sauce->ice_colours()
                                              ? console::BitSeven::BrightBackground
                                              : console::BitSeven::Blink);
  Outputs outputs(o.output, platform);
  std::unique_ptr<CanvasWriter> writer;
  // The format must be set by now: dereferencing an empty optional is undefined.
  switch (*o.format) {
    case Format::Png:
      writer = std::make_unique<PngWriter>(outputs, *font,
                                           PngOptions{o.nine_pixel, o.scale, o.split, canvas.bit_seven});
      break;
    case Format::Html:
      writer = std::make_unique<HtmlWriter>(outputs.open(), canvas.bit_seven, title_for(input, o.input));
      break;
    case Format::Ansi: writer = std::make_unique<AnsiWriter>(outputs.open(), canvas.bit_seven); break;
    case Format::Text: writer = std::make_unique<TextWriter>(outputs.open()); break;
  }
  Progress progress(errors, platform.is_terminal(errors));
  render_canvas(input, canvas, *writer, progress);
  // The writers hold references into the outputs, so the writer goes first and its destructor
  // cannot act after the commit.
  writer.reset();
  outputs.commit_all();
  return 0;
}

}  // namespace

int run(std::span<const char* const> arguments, Platform& platform, std::FILE* errors) {
  const ParsedOptions parsed = parse_options(arguments);
  if (!parsed.error.empty()) {
    say(errors, parsed.error);
    std::fprintf(errors, "Try '%s --help' for more.\n", program);
    return 2;
  }
  try {
    if (parsed.options.help) {
      print(usage_text);
    } else if (parsed.options.version) {
      print(std::string(program) + " " GLIMVORA_VERSION "\n");
    } else {
      return render(parsed.options, platform, errors);
    }
    return 0;
  } catch (const RenderError& e) {
    say(errors, e.what());
  } catch (const std::bad_alloc&) {
    say(errors, "out of memory");
  }
  // Both handlers end up here.
  return 1;
}

}  // namespace glimvora::render
