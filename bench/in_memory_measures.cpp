/*
 * Times the model on a null display and the two peer libraries, and joins these loops with the
 * terminal ones in one list. The caller hands a body both forms of an input: the model and iconv
 * take the CP437 bytes, libvterm the UTF-8 text.
 */
#include "in_memory_measures.hpp"

#include "ansi/interpreter.hpp"
#include "console/console.hpp"
#include "console/display.hpp"
#include "feed.hpp"
#include "peers/iconv_peer.hpp"
#include "peers/vterm_peer.hpp"
#include "terminal_measures.hpp"

namespace glimvora::bench {

namespace {

void model_null(benchmark::State& state, const Bytes& bytes, const std::vector<char>&) {
  for (auto _ : state) {
    // Built anew in each iteration, so no screen or parser state carries over; the set-up is
    // therefore timed too.
    console::NullDisplay display;
    console::NoKeys keys;
    console::Console console(console::StartState{}, display, keys);
    ansi::Interpreter interpreter(console);
    feed_in_blocks(interpreter, console, bytes);
    benchmark::DoNotOptimize(console.cell(0, 0));
  }
}

void iconv3(benchmark::State& state, const Bytes& bytes, const std::vector<char>&) {
  Cp437ToUtf8 converter;
  std::vector<char> out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(converter.convert(bytes.data(), bytes.size(), out));
    benchmark::ClobberMemory();
  }
}

void libvterm(benchmark::State& state, const Bytes&, const std::vector<char>& utf8) {
  for (auto _ : state) {
    VtermPeer peer;
    peer.feed(utf8.data(), utf8.size());
    benchmark::DoNotOptimize(peer.events());
  }
}

}  // namespace

std::vector<Measure> in_memory_measures() {
  std::vector<Measure> measures = {
      {"model_null", "interpreter+model, null display", true, false, model_null},
  };
  for (Measure& m : terminal_measures()) measures.push_back(std::move(m));
  // The benchmark program looks up the peers' samples by these exact names; after a rename its
  // ratios would come out as zeros.
  measures.push_back({"iconv3", "iconv(3) CP437->UTF-8", false, false, iconv3});
  measures.push_back({"libvterm", "libvterm, UTF-8 in 4 KB chunks", false, false, libvterm});
  return measures;
}

}  // namespace glimvora::bench
