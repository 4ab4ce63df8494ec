#include "render/canvas.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "ansi/interpreter.hpp"
#include "console/history_display.hpp"
#include "front/stream_input.hpp"
#include "render/input.hpp"
#include "render/progress.hpp"

namespace glimvora::render {

namespace {

using console::Cell;

// Passes rows on to the writer, holding back rows that show nothing until
// a row that shows something follows them; those still held at the end are
// dropped. In screen mode every row of the final screen goes out and the
// rows that leave the window are dropped.
class CanvasRows final : public console::RowSink {
 public:
  // Held rows are kept as they are up to this many; past it a run of them is
  // only counted and goes out as blanks in 07h, which look the same: memory
  // stays bounded whatever the file.
  static constexpr std::size_t held_exactly = 4096;

  CanvasRows(const CanvasOptions& options, CanvasWriter& writer) : options_(options), writer_(writer) {}

  void take_row(std::span<const Cell> cells) override {
    if (options_.screen_only && !final_screen_) return;
    if (!options_.screen_only && shows_nothing(cells, options_.bit_seven)) {
      if (held_ < held_exactly) held_rows_.insert(held_rows_.end(), cells.begin(), cells.end());
      ++held_;
      return;
    }
    for (std::size_t i = 0; i < held_; ++i) {
      emit(i < held_exactly ? std::span<const Cell>(held_rows_).subspan(i * cells.size(), cells.size())
                            : std::span<const Cell>(blank_row_));
    }
    held_ = 0;
    held_rows_.clear();
    emit(cells);
  }
  void final_screen(const console::Console& console) {
    final_screen_ = true;
    for (int r = 0; r < console.height(); ++r)
      take_row({console.row(r), static_cast<std::size_t>(console.width())});
    if (written_ == 0) emit(blank_row_);
  }
  std::int64_t written() const { return written_; }

 private:
  void emit(std::span<const Cell> cells) {
    writer_.write_row(cells);
    ++written_;
  }

  const CanvasOptions& options_;
  CanvasWriter& writer_;
  bool final_screen_ = false;
  std::size_t held_ = 0;
  std::vector<Cell> held_rows_;
  const std::array<Cell, 80> blank_row_{};
  std::int64_t written_ = 0;
};

// Counts rows for a writer that needs the height first.
class RowCounter final : public CanvasWriter {
 public:
  void write_row(std::span<const Cell>) override { ++rows; }
  void finish() override {}
  std::int64_t rows = 0;
};

// The input as the read loop takes it, the progress shown as it is read.
class ProgressedInput final : public front::InputSource {
 public:
  ProgressedInput(Input& input, Progress& progress, const CanvasRows& rows)
      : input_(input), progress_(progress), rows_(rows) {}
  bool input_ready() override { return true; }
  long read_input(std::uint8_t* buffer, std::size_t capacity) override {
    const long count = input_.read_input(buffer, capacity);
    if (count > 0) progress_.advance(static_cast<std::uint64_t>(count), rows_.written());
    return count;
  }

 private:
  Input& input_;
  Progress& progress_;
  const CanvasRows& rows_;
};

// One run of the art through interpreter and model into the writer, read
// as the viewer reads a file.
void run_art(Input& input, const CanvasOptions& options, CanvasWriter& writer, Progress& progress) {
  CanvasRows rows(options, writer);
  console::HistoryDisplay display(rows);
  console::NoKeys keys;
  console::Console console({}, display, keys);
  ansi::Interpreter interpreter(console);
  input.rewind();
  ProgressedInput source(input, progress, rows);
  if (const int error = front::stream_input(source, interpreter, console); error != 0)
    input.read_failed(error);
  rows.final_screen(console);
}

}  // namespace

bool shows_nothing(std::span<const Cell> cells, console::BitSeven bit_seven) {
  return std::all_of(cells.begin(), cells.end(), [bit_seven](Cell c) {
    const bool blank = c.glyph == ' ' || c.glyph == 0x00 || c.glyph == 0xFF;
    return blank && console::shown_colours(c.attr, bit_seven).background == 0;
  });
}

void render_canvas(Input& input, const CanvasOptions& options, CanvasWriter& writer, Progress& progress) {
  const bool count_first = writer.needs_row_count() && !options.screen_only;
  progress.begin((count_first ? 2 : 1) * input.art_size());
  std::int64_t rows = writer.needs_row_count() ? 25 : -1;
  if (count_first) {
    RowCounter counter;
    run_art(input, options, counter, progress);
    rows = counter.rows;
  }
  writer.begin(rows);
  run_art(input, options, writer, progress);
  writer.finish();
  progress.end();
}

}  // namespace glimvora::render
