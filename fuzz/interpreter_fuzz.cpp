// Bytes of an untrusted file through the interpreter onto the console model.
//
// The same bytes go to two consoles: one byte at a time through feed_char,
// with the model's invariants checked after every byte, and in blocks of
// varied size through feed, the fast path the viewer uses. Both must end in
// the same state, and a display that mirrors the model through its dirty
// spans and scroll notices must see exactly the model.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include <algorithm>

#include "ansi/interpreter.hpp"
#include "console/console.hpp"
#include "model_check.hpp"

namespace {

using namespace glimvora;

class NoKeys final : public console::KeySource {
 public:
  int read_key() override { return no_keyboard; }
};

// Column 81 of row 25 is left only by a glyph, CR, BS or a move the console
// accepts; LF, BEL, TAB and the commands that cannot move it keep it there.
void check_column_81(const console::Console& c, ansi::AnsiState before,
                     std::uint8_t byte) {
  const bool normal = before == ansi::AnsiState::Normal;
  // In a sequence only the commands that go to a place, or move back or
  // right, can leave it; every other byte ends or extends the sequence.
  const bool moving_command = std::strchr("CDHfJu", byte) != nullptr && byte != 0;
  const bool keeps = (normal && (byte == 10 || byte == 7 || byte == 9)) || before == ansi::AnsiState::Escape ||
                     (before == ansi::AnsiState::Params && !moving_command);
  if (keeps)
    fuzzing::check(c.cursor_column() == 80 && c.cursor_row() == 24,
                   "the cursor left column 81 on a byte that cannot move it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Choices choose = fuzzing::Choices::from(data, size);
  console::StartState start;
  start.cursor_column = static_cast<int>(choose.next(80));
  start.cursor_row = static_cast<int>(choose.next(25));
  start.startup_attr = static_cast<console::Attribute>(choose.next(256));

  NoKeys keys;
  fuzzing::MirrorDisplay byte_display;
  console::Console by_byte(start, byte_display, keys);
  ansi::Interpreter by_byte_ansi(by_byte);

  fuzzing::MirrorDisplay block_display;
  console::Console by_block(start, block_display, keys);
  ansi::Interpreter by_block_ansi(by_block);

  fuzzing::check_model(by_byte, by_byte_ansi);
  std::size_t fed = 0;
  while (fed < size) {
    // Block sizes as files and pipes deliver them: mostly 128, sometimes
    // a few bytes, sometimes one.
    const std::uint32_t pick = choose.next(4);
    std::size_t block = pick == 0 ? 1 + choose.next(7) : pick == 1 ? 1 + choose.next(300) : 128;
    if (block > size - fed) block = size - fed;

    for (std::size_t i = fed; i < fed + block; ++i) {
      const ansi::AnsiState before = by_byte_ansi.ansi_state();
      const bool at_81 = by_byte.cursor_column() == 80;
      std::vector<console::Cell> bottom_row;
      if (at_81) bottom_row.assign(by_byte.row(24), by_byte.row(24) + 80);
      by_byte_ansi.feed_char(data[i]);
      fuzzing::check_model(by_byte, by_byte_ansi);
      if (at_81) {
        check_column_81(by_byte, before, data[i]);
        if (before == ansi::AnsiState::Params && data[i] == 'K')
          fuzzing::check(std::equal(bottom_row.begin(), bottom_row.end(), by_byte.row(24)),
                         "ESC [ K at column 81 cleared cells");
      }
    }
    by_byte.present(false);

    by_block_ansi.feed(data + fed, block);
    fuzzing::check_model(by_block, by_block_ansi);
    by_block.present(false);
    fed += block;
    fuzzing::check_same(by_byte, by_byte_ansi, by_block, by_block_ansi);
  }
  by_byte.present(true);
  by_block.present(true);
  fuzzing::check(byte_display.beeps == block_display.beeps, "beeps differ between feed_char and feed");
  fuzzing::check(byte_display.scrolls == block_display.scrolls, "scrolls differ between feed_char and feed");
  return 0;
}
