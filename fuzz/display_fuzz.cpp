// Bytes of an untrusted file through the interpreter onto the console model
// and out of the POSIX terminal display, into memory.
//
// The same bytes go to two consoles. One is fed a byte at a time through
// feed_char, with the model's invariants checked after every byte. The
// other is fed in blocks through feed, the fast path the viewer uses, and
// shown by the terminal display on a terminal of varied size, colour mode
// and starting place. Checks:
//   - both consoles end every block in the same state;
//   - a display that mirrors the model through its dirty spans and scroll
//     notices sees exactly the model;
//   - every byte the terminal display writes passes the strict replay
//     terminal (UTF-8 text and the display's own few sequences, nothing
//     placed by autowrap, nothing off the terminal, no erase of the
//     screen), and after each flush the replayed terminal shows every row
//     the picture wrote whole, as the model has it, and the others in the
//     terminal's own colours; the model's cursor; the rows that left the
//     model above it or in its scrollback; and the user's earlier rows,
//     never painted over, where the terminal's own scrolling put them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ansi/interpreter.hpp"
#include "console/console.hpp"
#include "console/cp437.hpp"
#include "model_check.hpp"
#include "support/terminal_replay.hpp"
#include "vt/colour_table.hpp"
#include "vt/glyph_table.hpp"
#include "vt/placement.hpp"
#include "vt/terminal_display.hpp"

namespace {

using namespace glimvora;
using fuzzing::check;
using testing::ReplayCell;
using testing::ReplayColour;
using testing::TerminalReplay;
using vt::ColourMode;

// Everything the display writes goes straight into the replay terminal.
class ReplaySink final : public vt::OutputSink {
 public:
  explicit ReplaySink(TerminalReplay& replay) : replay_(replay) {}
  GLIMVORA_CHECKER void write(const char* data, std::size_t size) override {
    if (!replay_.feed(std::string_view(data, size))) {
      std::fprintf(stderr, "display output: %s\n", replay_.error().c_str());
      fuzzing::fail("the display wrote something outside its vocabulary");
    }
  }

 private:
  TerminalReplay& replay_;
};

// The model as it stood at a beep, and the terminal row of its top row.
struct AtBeep {
  int band_top;
  std::vector<console::Cell> cells;
  std::vector<bool> written;  // by model row: whether the picture had written it
};

// One console shown on two displays.
class TeeDisplay final : public console::Display {
 public:
  TeeDisplay(console::Display& first, console::Display& second) : first_(first), second_(second) {}
  // When set, the model at each of the first few beeps, and where the
  // second display's band stood.
  std::vector<AtBeep>* at_beeps = nullptr;
  const vt::TerminalEncoder* encoder = nullptr;
  const testing::WrittenRows* written = nullptr;  // as the first display notes them
  static constexpr std::size_t beeps_kept = 4;
  // Both always look; the changes are taken only when both took them.
  bool update(console::Console& c, bool flush) override {
    const bool first = first_.update(c, flush);
    const bool second = second_.update(c, flush);
    return first && second;
  }
  bool scrolling(console::Console& c) override {
    const bool first = first_.scrolling(c);
    const bool second = second_.scrolling(c);
    return first && second;
  }
  void repaint(console::Console& c) override {
    first_.repaint(c);
    second_.repaint(c);
  }
  bool beep(console::Console& c) override {
    const bool first = first_.beep(c);
    const bool second = second_.beep(c);
    if (at_beeps && encoder && at_beeps->size() < beeps_kept) {
      AtBeep& now = at_beeps->emplace_back();
      now.band_top = encoder->geometry().band_top;
      for (int r = 0; r < c.height(); ++r) {
        now.cells.insert(now.cells.end(), c.row(r), c.row(r) + c.width());
        now.written.push_back(written && (*written)[r]);
      }
    }
    return first && second;
  }

 private:
  console::Display& first_;
  console::Display& second_;
};

// No keyboard; now and then the news that the program was resumed after a
// suspension, as a terminal's key source brings it.
struct ResumingKeys final : console::KeySource {
  int read_key() override { return no_keyboard; }
  bool take_repaint() override {
    const bool due = resumed;
    resumed = false;
    return due;
  }
  bool resumed = false;
};

// How the replayed terminal should show each colour of a mode: the SGR the
// mode's table gives for it, replayed on its own.
struct Shown {
  ReplayColour foreground[16];
  ReplayColour background[8];
};
Shown shown_colours(ColourMode mode) {
  const vt::SgrTable table = vt::sgr_table_for(mode);
  Shown shown;
  auto replayed = [](const vt::SgrPiece& piece) {
    TerminalReplay r(1, 1);
    r.feed("\x1b[" + std::string(piece.text, piece.length) + "m");
    return r.pen();
  };
  for (int n = 0; n < 16; ++n) shown.foreground[n] = replayed(table.foreground[n]).fg;
  for (int n = 0; n < 8; ++n) shown.background[n] = replayed(table.background[n]).bg;
  return shown;
}

// A cell of the model as the replayed terminal must show it: on a row the
// picture wrote, exactly; on another, whatever the terminal had (the user's
// text, nothing, or an erase) in its own colours, as the picture's cells
// always have colours of their own.
GLIMVORA_CHECKER bool shows(const ReplayCell& s, console::Cell m, bool written, const Shown& shown) {
  if (!written) return s.fg == ReplayColour{} && s.bg == ReplayColour{} && !s.blink;
  return s.glyph == console::cp437_code_point(m.glyph) && s.fg == shown.foreground[m.attr & 0x0F] &&
         s.bg == shown.background[(m.attr >> 4) & 0x07] && s.blink == ((m.attr & 0x80) != 0);
}

// The user's text on the terminal before the program: a glyph no code page
// 437 character maps to, one per row.
char32_t user_glyph(int row) { return static_cast<char32_t>(0x10000 + row); }

// The rows above the cursor's, and its row up to the cursor, as the user left them.
struct UserText {
  int rows = 0;          // whole rows
  int start_length = 0;  // cells of the cursor's row
};

GLIMVORA_CHECKER void preset_user_text(TerminalReplay& replay, const UserText& user) {
  for (int r = 0; r <= user.rows && r < replay.height(); ++r)
    for (int c = 0; c < (r < user.rows ? replay.width() : user.start_length); ++c)
      replay.preset(c, r, user_glyph(r));
}

// Nothing of the user's is painted over: each row stays at its place in
// everything the terminal holds (its scrollback, then the screen), which
// only the terminal's own scrolling changes.
GLIMVORA_CHECKER void check_user_text(const TerminalReplay& replay, const UserText& user) {
  const auto& scrollback = replay.scrollback();
  for (int r = 0; r <= user.rows; ++r) {
    const auto index = static_cast<std::size_t>(r);
    for (int c = 0; c < (r < user.rows ? replay.width() : user.start_length); ++c) {
      const ReplayCell& s = index < scrollback.size()
                                ? scrollback[index][static_cast<std::size_t>(c)]
                                : replay.cell(c, static_cast<int>(index - scrollback.size()));
      check(s.glyph == user_glyph(r) && s.fg == ReplayColour{} && s.bg == ReplayColour{},
            "a cell of the user's earlier output was painted over");
    }
  }
}

// Rows that left the model stay on the terminal above the picture or in its
// scrollback, exactly as they left and in the order they left. Checked for
// the latest of them, where the terminal showed the model's top row.
GLIMVORA_CHECKER void check_history(const std::vector<std::vector<console::Cell>>& left,
                                    const std::vector<bool>& left_written, const vt::TerminalEncoder& encoder,
                                    const TerminalReplay& replay, const Shown& shown) {
  const vt::TerminalGeometry& g = encoder.geometry();
  if (g.band_top < 0 || left.empty()) return;
  const int columns = std::min(80, g.width);
  const auto& scrollback = replay.scrollback();
  const std::size_t above = static_cast<std::size_t>(g.band_top);
  const std::size_t history = scrollback.size() + above;
  const std::size_t count = std::min<std::size_t>({left.size(), history, 64});
  for (std::size_t k = 1; k <= count; ++k) {
    const std::vector<console::Cell>& row = left[left.size() - k];
    const bool written = left_written[left.size() - k];
    const std::size_t h = history - k;
    for (int col = 0; col < columns; ++col) {
      const ReplayCell& s = h < scrollback.size() ? scrollback[h][static_cast<std::size_t>(col)]
                                                  : replay.cell(col, static_cast<int>(h - scrollback.size()));
      check(shows(s, row[static_cast<std::size_t>(col)], written, shown),
            "a row that left the picture is not kept as it left");
    }
  }
}

GLIMVORA_CHECKER void check_terminal(const console::Console& c, const testing::WrittenRows& written,
                                     const vt::TerminalEncoder& encoder, const TerminalReplay& replay,
                                     const Shown& shown) {
  const vt::TerminalGeometry& g = encoder.geometry();
  const int columns = std::min(c.width(), g.width);
  for (int r = 0; r < c.height(); ++r) {
    const int t = g.band_top + r;
    if (t < 0 || t >= g.height) continue;  // a row the terminal cannot show
    for (int col = 0; col < columns; ++col) {
      const console::Cell m = c.cell(col, r);
      check(shows(replay.cell(col, t), m, written[r], shown),
            "the terminal shows another cell than the model");
    }
  }
  const int row = std::clamp(g.band_top + c.cursor_row(), 0, g.height - 1);
  const int column = std::clamp(c.cursor_column(), 0, columns - 1);
  check(replay.cursor_row() == row && replay.cursor_column() == column,
        "the terminal's cursor is not where the model's is");
}

// What holds after each flush.
GLIMVORA_CHECKER void check_flushed(const console::Console& c, const fuzzing::MirrorDisplay& mirror,
                                    const vt::TerminalEncoder& encoder, const TerminalReplay& replay,
                                    const Shown& shown, const UserText& user, bool repainted) {
  check_terminal(c, mirror.written, encoder, replay, shown);
  if (repainted) return;
  check_history(*mirror.left_rows, mirror.left_written, encoder, replay, shown);
  check_user_text(replay, user);
}

// What was written before a beep reached the terminal before it: there the
// terminal showed the model as it stood at the beep, on the rows the
// picture had written.
GLIMVORA_CHECKER void check_beeps(const std::vector<AtBeep>& at_beeps, const TerminalReplay& replay,
                                  const Shown& shown) {
  const auto& screens = replay.screens_at_beeps();
  check(screens.size() == at_beeps.size(), "the terminal heard another number of beeps");
  const int columns = std::min(80, replay.width());
  for (std::size_t k = 0; k < screens.size(); ++k) {
    for (int r = 0; r < 25; ++r) {
      const int t = at_beeps[k].band_top + r;
      if (t < 0 || t >= replay.height()) continue;
      for (int col = 0; col < columns; ++col) {
        const ReplayCell& s = screens[k][static_cast<std::size_t>(t) * replay.width() + col];
        check(shows(s, at_beeps[k].cells[static_cast<std::size_t>(r) * 80 + col], at_beeps[k].written[r],
                    shown),
              "a beep reached the terminal before what was written before it");
      }
    }
  }
}

// Column 81 of row 25 is left only by a glyph, CR, BS or a move the console
// accepts; LF, BEL, TAB and the commands that cannot move it keep it there.
void check_column_81(const console::Console& c, ansi::AnsiState before, std::uint8_t byte) {
  const bool normal = before == ansi::AnsiState::Normal;
  // In a sequence only the commands that go to a place, or move back or
  // right, can leave it; every other byte ends or extends the sequence.
  const bool moving_command = byte != 0 && std::strchr("CDHfJu", byte) != nullptr;
  const bool keeps = (normal && (byte == 10 || byte == 7 || byte == 9)) ||
                     before == ansi::AnsiState::Escape ||
                     (before == ansi::AnsiState::Params && !moving_command);
  if (keeps)
    check(c.cursor_column() == 80 && c.cursor_row() == 24,
          "the cursor left column 81 on a byte that cannot move it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vt::GlyphTable glyphs = vt::utf8_glyphs();
  static const Shown shown[3] = {shown_colours(ColourMode::Sixteen), shown_colours(ColourMode::Xterm256),
                                 shown_colours(ColourMode::TrueColour)};

  fuzzing::Choices choose = fuzzing::Choices::from(data, size);
  // The terminal: mostly 80 x 25, sometimes narrower, wider, shorter or
  // taller; the cursor anywhere on it when the program starts.
  const bool usual = choose.next(2) == 0;
  const int width = usual ? 80 : 1 + static_cast<int>(choose.next(200));
  const int height = usual ? 25 : 1 + static_cast<int>(choose.next(80));
  const int mode = static_cast<int>(choose.next(3));
  const int cursor_row = 1 + static_cast<int>(choose.next(static_cast<std::uint32_t>(height)));
  const int cursor_column = 1 + static_cast<int>(choose.next(static_cast<std::uint32_t>(width)));
  const vt::Placement place = vt::place_band(cursor_row, cursor_column, height);
  const UserText user{cursor_row - 1, cursor_column - 1};
  console::StartState start;
  start.cursor_column = place.cursor_column;
  start.cursor_row = place.cursor_row;
  const int start_row = std::max(place.band_top + place.cursor_row, 0);
  const int start_column = std::min(place.cursor_column, width - 1);

  console::NoKeys keys;
  fuzzing::MirrorDisplay byte_display;
  console::Console by_byte(start, byte_display, keys);
  ansi::Interpreter by_byte_ansi(by_byte);

  TerminalReplay replay(width, height, start_row, start_column);
  preset_user_text(replay, user);
  ReplaySink sink(replay);
  vt::TerminalDisplay terminal(glyphs, static_cast<ColourMode>(mode), 80, 25,
                               {width, height, place.band_top, place.user_rows}, sink);
  terminal.encoder().assume_cursor(start_row, start_column);
  fuzzing::MirrorDisplay block_mirror;
  std::vector<std::vector<console::Cell>> left;
  block_mirror.left_rows = &left;
  TeeDisplay block_display(block_mirror, terminal);
  std::vector<AtBeep> at_beeps;
  block_display.at_beeps = &at_beeps;
  block_display.encoder = &terminal.encoder();
  block_display.written = &block_mirror.written;
  replay.keep_screens_at_beeps(static_cast<int>(TeeDisplay::beeps_kept));
  ResumingKeys block_keys;
  console::Console by_block(start, block_display, block_keys);
  ansi::Interpreter by_block_ansi(by_block);

  bool repainted = false;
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
          check(std::equal(bottom_row.begin(), bottom_row.end(), by_byte.row(24)),
                "ESC [ K at column 81 cleared cells");
      }
    }
    by_byte.present(false);

    by_block_ansi.feed(data + fed, block);
    fuzzing::check_model(by_block, by_block_ansi);
    // As the viewer does: an update after each block, a flush now and then
    // (before a read that would wait).
    // Now and then the program is resumed after a suspension: the picture
    // is painted again on the bottom rows. The rows that left before, and
    // the user's, are no longer where the picture stands then.
    if (choose.next(64) == 0) {
      block_keys.resumed = true;
      repainted = true;
    }
    const bool flush = choose.next(8) == 0;
    by_block.present(flush);
    if (flush)
      check_flushed(by_block, block_mirror, terminal.encoder(), replay, shown[mode], user, repainted);
    fed += block;
    fuzzing::check_same(by_byte, by_byte_ansi, by_block, by_block_ansi);
  }
  by_byte.present(true);
  by_block.present(true);
  check_flushed(by_block, block_mirror, terminal.encoder(), replay, shown[mode], user, repainted);
  check(replay.finish(), "the display's output ends inside a sequence");
  check(byte_display.beeps == block_mirror.beeps, "beeps differ between feed_char and feed");
  check(replay.beeps() == block_mirror.beeps, "the terminal did not hear every beep");
  check_beeps(at_beeps, replay, shown[mode]);
  check(byte_display.scrolls == block_mirror.scrolls, "scrolls differ between feed_char and feed");
  return 0;
}
