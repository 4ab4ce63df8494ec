#pragma once
// Checks shared by the fuzz targets: the console model's invariants and a
// display that mirrors the model only through what the model tells displays.
// A broken rule aborts, so libFuzzer keeps the input that broke it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ansi/interpreter.hpp"
#include "console/console.hpp"
#include "support/written_rows.hpp"

// The checks themselves are not what is being explored: leaving them out of
// the coverage feedback keeps the fuzzer fast and its figures about the program.
#define GLIMVORA_CHECKER __attribute__((no_sanitize("coverage")))

namespace glimvora::fuzzing {

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}
inline void check(bool ok, const char* what) {
  if (!ok) fail(what);
}

// What holds after every byte fed to an 80 x 25 console.
GLIMVORA_CHECKER inline void check_model(const console::Console& c, const ansi::Interpreter& ansi) {
  check(c.window_min() == console::Corner{0, 0}, "window_min is not (0, 0)");
  check(c.window_max() == console::Corner{79, 24}, "window_max is not (79, 24) between bytes");
  const int col = c.cursor_column();
  const int row = c.cursor_row();
  const bool inside = col >= 0 && col <= 79 && row >= 0 && row <= 24;
  const bool column_81 = col == 80 && row == 24;
  check(inside || column_81, "cursor outside the window and not at column 81 of row 25");

  const auto state = static_cast<std::uint8_t>(ansi.ansi_state());
  check(state <= 2, "ansi_state is none of Normal, Escape, Params");
  const auto text = ansi.param_text().view();
  check(text.size() <= 255, "param_text longer than 255 characters");
  for (char ch : text)
    check((ch >= '0' && ch <= '9') || ch == ';', "param_text holds a character other than digits and ';'");
  // Only ESC [ starts collecting, and every way out of Params empties it.
  check(ansi.ansi_state() == ansi::AnsiState::Params || text.empty(),
        "param_text not empty outside a sequence");
}

// Keeps its own copy of the screen, built only from the dirty spans and the
// scrolling() notices, exactly as a real display has to. After every update
// the copy must equal the model, or a display would show something else.
class MirrorDisplay final : public console::Display {
 public:
  GLIMVORA_CHECKER bool update(console::Console& c, bool) override {
    written.note_changes(c);
    take_changes(c);
    for (int r = 0; r < c.height(); ++r)
      if (std::memcmp(&at(c, 0, r), c.row(r), sizeof(console::Cell) * c.width()) != 0)
        fail("a cell changed without being marked dirty");
    ++updates;
    return true;
  }
  // The window's rows move up by one inside it; what enters at the bottom is
  // marked dirty by the model.
  GLIMVORA_CHECKER bool scrolling(console::Console& c) override {
    // Cells changed since the last update are mirrored before they move:
    // all changes are taken.
    take_changes(c);
    const int top = c.window_min().row;
    const int bottom = c.window_max().row;
    const bool leaving_written = written.note_scroll(c);
    if (left_rows) {
      left_rows->emplace_back(&at(c, 0, top), &at(c, 0, top) + c.width());
      left_written.push_back(leaving_written);
    }
    if (bottom > top)
      std::memmove(&at(c, 0, top), &at(c, 0, top + 1), sizeof(console::Cell) * c.width() * (bottom - top));
    ++scrolls;
    return true;
  }
  // What came before the beep is taken now.
  GLIMVORA_CHECKER bool beep(console::Console& c) override {
    written.note_changes(c);
    take_changes(c);
    ++beeps;
    return true;
  }

  long updates = 0;
  long scrolls = 0;
  // When set, every row that leaves the window at its top, as it left, and
  // whether the picture had written it.
  std::vector<std::vector<console::Cell>>* left_rows = nullptr;
  std::vector<bool> left_written;
  testing::WrittenRows written;  // the rows the picture has written
  long beeps = 0;

 private:
  console::Cell& at(const console::Console& c, int col, int row) {
    return cells_[static_cast<std::size_t>(row) * c.width() + col];
  }
  GLIMVORA_CHECKER void take_changes(const console::Console& c) {
    if (cells_.empty()) cells_.assign(static_cast<std::size_t>(c.width()) * c.height(), console::Cell{});
    for (int r = 0; r < c.height(); ++r) {
      const console::Span s = c.dirty_span(r);
      if (!s.empty()) check(s.last <= c.width(), "dirty span past the screen's edge");
      for (int col = s.first; col < s.last; ++col) at(c, col, r) = c.cell(col, r);
    }
  }

  std::vector<console::Cell> cells_;
};

// Two consoles in the same state, cell for cell.
GLIMVORA_CHECKER inline void check_same(const console::Console& a, const ansi::Interpreter& ia,
                                        const console::Console& b, const ansi::Interpreter& ib) {
  check(a.cursor_column() == b.cursor_column() && a.cursor_row() == b.cursor_row(), "cursor differs");
  check(a.attr() == b.attr(), "attr differs");
  check(ia.ansi_state() == ib.ansi_state(), "ansi_state differs");
  check(ia.param_text().view() == ib.param_text().view(), "param_text differs");
  check(ia.saved_column() == ib.saved_column() && ia.saved_row() == ib.saved_row(), "saved place differs");
  for (int r = 0; r < a.height(); ++r)
    if (std::memcmp(a.row(r), b.row(r), sizeof(console::Cell) * a.width()) != 0) fail("cells differ");
}

// A small deterministic generator, seeded from the input, for choices that
// must not take bytes away from the art itself (start place, block sizes).
struct Choices {
  std::uint64_t state;
  GLIMVORA_CHECKER static Choices from(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return {h | 1};
  }
  std::uint32_t next(std::uint32_t bound) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::uint32_t>(state % bound);
  }
};

}  // namespace glimvora::fuzzing
