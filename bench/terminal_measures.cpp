// The whole chain with the display the viewer draws on a POSIX terminal
// (the terminal display, watched for repaints and keeping the restoring
// bytes in step), its output going into memory: figure (a) per colour
// mode, and figure (b), the bytes it writes.
#include "terminal_measures.hpp"

#include "ansi/interpreter.hpp"
#include "console/console.hpp"
#include "feed.hpp"
#include "posix/terminal_signals.hpp"
#include "posix/tty_keys.hpp"
#include "posix/watched_display.hpp"
#include "vt/colour_table.hpp"
#include "vt/glyph_table.hpp"

namespace glimvora::bench {

namespace {

using vt::ColourMode;

// Takes the display's output as a terminal would, keeping only its size.
class CountingSink final : public vt::OutputSink {
 public:
  void write(const char*, std::size_t size) override {
    bytes_ += size;
    ++writes_;
  }
  std::size_t bytes() const { return bytes_; }
  std::size_t writes() const { return writes_; }

 private:
  std::size_t bytes_ = 0;
  std::size_t writes_ = 0;
};

// One run, as the viewer makes it where standard output is not a terminal:
// the same display and key objects (keys without a keyboard, asked for a
// repaint before every update), an 80 x 25 screen with the picture's band at
// its top, the UTF-8 glyphs.
std::size_t run_terminal(ColourMode mode, const Bytes& bytes, CountingSink& sink) {
  static const vt::GlyphTable glyphs = vt::utf8_glyphs();
  posix::WatchedDisplay display(glyphs, mode, 80, 25, {80, 25, 0}, sink, false);
  posix::TtyKeys keys(-1, -1, &posix::signal_shared.repaint_due);
  console::Console console(console::StartState{}, display, keys);
  ansi::Interpreter interpreter(console);
  feed_in_blocks(interpreter, console, bytes);
  return sink.bytes();
}

template <ColourMode mode>
void model_terminal(benchmark::State& state, const Bytes& bytes, const std::vector<char>&) {
  for (auto _ : state) {
    CountingSink sink;
    benchmark::DoNotOptimize(run_terminal(mode, bytes, sink));
  }
}

struct ModeInfo {
  ColourMode mode;
  const char* label;
  Target target;
};
constexpr ModeInfo modes[] = {
    {ColourMode::Sixteen, "16 colours", {Target::AtMost, 1.2}},
    {ColourMode::Xterm256, "256 colours", {}},
    {ColourMode::TrueColour, "24-bit colour", {Target::AtMost, 2.0}},
};

}  // namespace

std::vector<Measure> terminal_measures() {
  return {
      {"model_term16", "+ terminal encoding, 16 colours", true, true, model_terminal<ColourMode::Sixteen>},
      {"model_term256", "+ terminal encoding, 256 colours", true, true, model_terminal<ColourMode::Xterm256>},
      {"model_term24", "+ terminal encoding, 24-bit", true, true, model_terminal<ColourMode::TrueColour>},
  };
}

std::vector<Row> output_size_rows(const std::vector<NamedInput>& inputs,
                                  const std::map<std::string, std::size_t>& iconv_sizes) {
  std::vector<Row> rows;
  for (const NamedInput& input : inputs) {
    const double size = static_cast<double>(input.bytes.size());
    const double converted = static_cast<double>(iconv_sizes.at(input.name));
    rows.push_back({"b",
                    input.name,
                    "iconv output",
                    {converted / size, converted / size, converted / size},
                    "B/input B",
                    "",
                    {},
                    {}});
    for (const ModeInfo& m : modes) {
      CountingSink sink;
      const double out = static_cast<double>(run_terminal(m.mode, input.bytes, sink));
      const double per_byte = out / size;
      const double ratio = out / converted;
      rows.push_back({"b",
                      input.name,
                      std::string("terminal output, ") + m.label,
                      {per_byte, per_byte, per_byte},
                      "B/input B",
                      "iconv output",
                      {ratio, ratio, ratio},
                      input.corpus ? m.target : Target{}});
    }
  }
  return rows;
}

}  // namespace glimvora::bench
