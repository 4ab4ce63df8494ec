// One input through the interpreter and model, on the null display or the
// viewer's terminal display encoding into memory, or through iconv(3) for comparison,
// nothing else in the process: for counting instructions per byte under
// valgrind --tool=callgrind (bench/instructions.sh).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "console/display.hpp"
#include "feed.hpp"
#include "peers/iconv_peer.hpp"
#ifdef GLIMVORA_BENCH_TERMINAL
#include "posix/terminal_signals.hpp"
#include "posix/tty_keys.hpp"
#include "posix/watched_display.hpp"
#endif

using namespace glimvora;
using namespace glimvora::bench;

namespace {
#ifdef GLIMVORA_BENCH_TERMINAL
// Discards the encoded output and adds up only its size, so no terminal or file cost enters the
// instruction count.
class DroppingSink final : public vt::OutputSink {
 public:
  void write(const char*, std::size_t size) override { bytes += size; }
  std::size_t bytes = 0;
};
#endif

// Returns null for an unknown mode, and for the terminal modes when the terminal display is not
// compiled in; main reports both the same way.
std::unique_ptr<console::Display> display_for(const char* mode) {
  if (std::strcmp(mode, "null") == 0) return std::make_unique<console::NullDisplay>();
#ifdef GLIMVORA_BENCH_TERMINAL
  using vt::ColourMode;
  // Both are static so that they outlive the displays returned from here. The sink is shared, so
  // its count runs on over repeated passes.
  static const vt::GlyphTable glyphs = vt::utf8_glyphs();
  static DroppingSink sink;
  // Any name other than 24 or 256 falls through to Sixteen here, so the test below is what turns
  // unknown modes away.
  const ColourMode colours = std::strcmp(mode, "24") == 0    ? ColourMode::TrueColour
                             : std::strcmp(mode, "256") == 0 ? ColourMode::Xterm256
                                                             : ColourMode::Sixteen;
  if (std::strcmp(mode, "16") == 0 || std::strcmp(mode, "256") == 0 || std::strcmp(mode, "24") == 0)
    return std::make_unique<posix::WatchedDisplay>(glyphs, colours, 80, 25, vt::TerminalGeometry{80, 25, 0},
                                                   sink, false);
#endif
  return nullptr;
}

// The viewer's keys beside its terminal display (no keyboard here), none
// beside the null display.
std::unique_ptr<console::KeySource> keys_for(const char* mode) {
#ifdef GLIMVORA_BENCH_TERMINAL
  // main asks for keys only once display_for has accepted the mode, so anything but null is a
  // terminal mode here.
  if (std::strcmp(mode, "null") != 0)
    return std::make_unique<posix::TtyKeys>(-1, -1, &posix::signal_shared.repaint_due);
#endif
  (void)mode;
  return std::make_unique<console::NoKeys>();
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: %s FILE [null|16|256|24|iconv [TIMES]]\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
  Bytes bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const char* mode = argc >= 3 ? argv[2] : "null";
  // Text that is not a number gives 0, and then no pass runs at all.
  const int times = argc == 4 ? std::atoi(argv[3]) : 1;
  unsigned sum = 0;
  // Handled before any display is made, since display_for does not know this mode. The converter
  // and buffer are shared by the passes, so only the first one pays for setting them up.
  if (std::strcmp(mode, "iconv") == 0) {
    Cp437ToUtf8 converter;
    std::vector<char> out;
    for (int i = 0; i < times; ++i)
      sum += static_cast<unsigned>(converter.convert(bytes.data(), bytes.size(), out));
    // A sum of 0 is a failure only if there was something to convert; an empty file passes.
    return sum == 0 && !bytes.empty() ? 1 : 0;
  }
  for (int i = 0; i < times; ++i) {
    // Every pass gets fresh objects and starts from the same state. The display and keys are
    // declared before the console that uses them, so they are destroyed after it.
    std::unique_ptr<console::Display> display = display_for(mode);
    if (!display) {
      std::fprintf(stderr, "display %s is not built here\n", mode);
      return 2;
    }
    const std::unique_ptr<console::KeySource> keys = keys_for(mode);
    console::Console console(console::StartState{}, *display, *keys);
    ansi::Interpreter interpreter(console);
    feed_in_blocks(interpreter, console, bytes);
    // Reading a cell back makes the exit status depend on the model's result. The status is 1 if
    // the sum ends at 0, as when no pass ran.
    sum += console.cell(0, 0).glyph;
  }
  return sum == 0 ? 1 : 0;
}
