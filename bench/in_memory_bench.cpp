// Figure (a): MB of input per second, all in memory, no file reads: the
// interpreter and console model on the null display and with the terminal
// display encoding into memory, beside glibc's iconv(3) converting the same
// bytes and libvterm interpreting their UTF-8 form. Every measure runs on
// every input, repetitions interleaved at random, so the ratios are taken
// side by side. Figure (b), the terminal output's size, is counted after.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "feed.hpp"
#include "in_memory_measures.hpp"
#include "inputs.hpp"
#include "peers/iconv_peer.hpp"
#include "peers/vterm_peer.hpp"
#include "table_rows.hpp"
#include "terminal_measures.hpp"

using namespace glimvora;
using namespace glimvora::bench;

namespace {

// Collects MB/s of every repetition by measure and input, besides printing
// the usual console report.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  explicit CollectingReporter(const std::map<std::string, std::size_t>& sizes) : sizes_(sizes) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
      const std::string& name = run.run_name.function_name;
      const std::string input = name.substr(name.find('/') + 1);
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      samples_[name].push_back(static_cast<double>(sizes_.at(input)) / seconds / 1e6);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  const std::vector<double>& samples(const std::string& name) const {
    static const std::vector<double> none;
    const auto it = samples_.find(name);
    return it == samples_.end() ? none : it->second;
  }

 private:
  const std::map<std::string, std::size_t>& sizes_;
  std::map<std::string, std::vector<double>> samples_;
};

// Pairs the i-th repetition of one measure with the i-th of its peer.
Spread ratio_of(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) ratios.push_back(a[i] / b[i]);
  return spread_of(ratios);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* rows_path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--rows=", 7) == 0) {
      rows_path = argv[i] + 7;
    } else {
      std::fprintf(stderr, "usage: %s [benchmark flags] [--rows=FILE]\n", argv[0]);
      return 2;
    }
  }

  std::vector<NamedInput> inputs;
  std::string reason;
  const Bytes art = corpus_art(reason);
  if (art.empty()) {
    std::fprintf(stderr, "corpus inputs skipped: %s\n", reason.c_str());
  } else {
    inputs.push_back({"corpus_1mb", repeat_to(art, 1 * megabyte), true});
    inputs.push_back({"corpus_20mb", repeat_to(art, 20 * megabyte), true});
  }
  for (NamedInput& input : synthetic_inputs(1 * megabyte)) inputs.push_back(std::move(input));

  // The UTF-8 form every input has for libvterm, converted once up front.
  Cp437ToUtf8 converter;
  std::map<std::string, std::vector<char>> utf8;
  std::map<std::string, std::size_t> sizes;
  std::map<std::string, std::size_t> sizes_utf8;
  for (const NamedInput& input : inputs) {
    std::vector<char>& text = utf8[input.name];
    text.resize(converter.convert(input.bytes.data(), input.bytes.size(), text));
    sizes[input.name] = input.bytes.size();
    sizes_utf8[input.name] = text.size();
  }

  const std::vector<Measure> measures = in_memory_measures();
  for (const NamedInput& input : inputs) {
    for (const Measure& measure : measures) {
      const std::string name = measure.name + "/" + input.name;
      const Bytes* bytes = &input.bytes;
      const std::vector<char>* text = &utf8[input.name];
      benchmark::RegisterBenchmark(
          name.c_str(),
          [&measure, bytes, text](benchmark::State& state) {
            measure.body(state, *bytes, *text);
            state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes->size()));
          })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }

  CollectingReporter reporter(sizes);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::vector<Row> rows;
  for (const NamedInput& input : inputs) {
    const auto& iconv3 = reporter.samples("iconv3/" + input.name);
    const auto& vterm = reporter.samples("libvterm/" + input.name);
    for (const Measure& measure : measures) {
      const auto& own = reporter.samples(measure.name + "/" + input.name);
      if (own.empty()) continue;
      Row row{"a", input.name, measure.label, spread_of(own), "MB/s", {}, {}, {}};
      if (!measure.ours) {
        rows.push_back(row);
        continue;
      }
      // The targets hold for the whole chain with terminal encoding, on art.
      const bool targeted = measure.targeted && input.corpus;
      row.versus = "iconv(3)";
      row.ratio = ratio_of(own, iconv3);
      row.target = targeted ? Target{Target::AtLeast, 1.0} : Target{};
      rows.push_back(row);
      row.versus = "libvterm";
      row.ratio = ratio_of(own, vterm);
      row.target = targeted ? Target{Target::AtLeast, 5.0} : Target{};
      rows.push_back(row);
    }
  }
  for (Row& row : output_size_rows(inputs, sizes_utf8)) rows.push_back(std::move(row));

  std::FILE* out = rows_path ? std::fopen(rows_path, "w") : stdout;
  if (!out) {
    std::perror(rows_path);
    return 1;
  }
  write_rows(out, rows, true);
  if (out != stdout) std::fclose(out);
  return 0;
}
