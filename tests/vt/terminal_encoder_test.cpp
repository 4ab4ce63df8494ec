// The terminal display, checked by its effect: its output is replayed on a
// strict terminal and the cells there must be the model's.
#include "vt/terminal_encoder.hpp"
#include "console/cp437.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ansi/interpreter.hpp"
#include "support/scripted_keys.hpp"
#include "support/terminal_replay.hpp"
#include "support/written_rows.hpp"
#include "vt/placement.hpp"
#include "vt/terminal_display.hpp"

namespace glimvora::vt {
using namespace console;
namespace {

using testing::ReplayCell;
using testing::ReplayColour;
using testing::TerminalReplay;

struct StringSink final : OutputSink {
  void write(const char* data, std::size_t size) override {
    out.append(data, size);
    writes.push_back(size);
  }
  std::string out;
  std::vector<std::size_t> writes;
};

// Forwards to the terminal display, notes which rows the picture wrote and
// keeps every row as it left the top.
class LeftRows final : public Display {
 public:
  explicit LeftRows(Display& inner) : inner_(inner) {}
  bool update(Console& c, bool flush) override {
    written.note_changes(c);
    return inner_.update(c, flush);
  }
  bool scrolling(Console& c) override {
    left.emplace_back(c.row(0), c.row(0) + c.width());
    left_written.push_back(written.note_scroll(c));
    return inner_.scrolling(c);
  }
  // The display paints what was written before the beep.
  bool beep(Console& c) override {
    written.note_changes(c);
    return inner_.beep(c);
  }
  testing::WrittenRows written;
  std::vector<std::vector<Cell>> left;
  std::vector<bool> left_written;

 private:
  Display& inner_;
};

// A terminal of some size with its cursor at a 1-based place.
struct Geometry {
  const char* name;
  int width, height, row, column;
};

// The model and interpreter on a terminal display that writes into memory.
struct Rig {
  Rig(ColourMode mode, Geometry g)
      : placement(place_band(g.row, g.column, g.height)),
        display(utf8_glyphs(), mode, 80, 25, {g.width, g.height, placement.band_top, placement.user_rows},
                sink),
        recorder(display),
        console(StartState{80, 25, placement.cursor_column, placement.cursor_row, 0x07}, recorder, keys),
        ansi(console),
        replay(g.width, g.height, g.row - 1, g.column - 1) {
    display.encoder().assume_cursor(g.row - 1, g.column - 1);
  }
  // As the viewer feeds a file: blocks of 128 bytes, an update after each.
  void show(const std::string& art) {
    for (std::size_t i = 0; i < art.size(); i += 128) {
      const std::size_t n = std::min<std::size_t>(128, art.size() - i);
      ansi.feed(reinterpret_cast<const std::uint8_t*>(art.data() + i), n);
      console.present(false);
    }
    console.present(true);
  }
  // Replays what was written since the last call.
  ::testing::AssertionResult replayed() {
    const std::string fresh = sink.out.substr(replayed_);
    replayed_ = sink.out.size();
    if (replay.feed(fresh) && replay.finish()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << replay.error();
  }

  Placement placement;
  StringSink sink;
  TerminalDisplay display;
  LeftRows recorder;
  testing::ScriptedKeys keys;
  Console console;
  ansi::Interpreter ansi;
  TerminalReplay replay;
  std::size_t replayed_ = 0;
};

// What a cell of the model must look like on the terminal in each mode.
ReplayCell expected(Cell c, ColourMode mode) {
  static constexpr std::uint32_t ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  static constexpr std::uint32_t xterm[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                              240, 63, 83, 87, 203, 207, 227, 231};
  static constexpr std::uint32_t rgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                            0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                            0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  const int fg = foreground_of(c.attr), bg = background_of(c.attr);
  ReplayCell e;
  e.glyph = cp437_code_point(c.glyph);
  e.blink = blinks(c.attr);
  switch (mode) {
    case ColourMode::Sixteen:
      e.fg = {ReplayColour::Kind::Ansi, ansi_of_pc[fg & 7] + (fg & 8 ? 8u : 0u)};
      e.bg = {ReplayColour::Kind::Ansi, ansi_of_pc[bg]};
      break;
    case ColourMode::Xterm256:
      e.fg = {ReplayColour::Kind::Indexed, xterm[fg]};
      e.bg = {ReplayColour::Kind::Indexed, xterm[bg]};
      break;
    case ColourMode::TrueColour:
      e.fg = {ReplayColour::Kind::Rgb, rgb[fg]};
      e.bg = {ReplayColour::Kind::Rgb, rgb[bg]};
      break;
  }
  return e;
}

// A row the picture wrote shows every cell as the model has it; another
// keeps the terminal's old text or is erased, in the terminal's own
// colours either way (the picture's cells always have colours of their own).
bool shows(const ReplayCell& shown, Cell model, bool written, ColourMode mode) {
  if (written) return shown == expected(model, mode);
  return shown.fg == ReplayColour{} && shown.bg == ReplayColour{} && !shown.blink;
}

std::string describe(const ReplayCell& c) {
  std::ostringstream s;
  s << "U+" << std::hex << static_cast<std::uint32_t>(c.glyph) << " fg " << int(c.fg.kind) << ":"
    << c.fg.value << " bg " << int(c.bg.kind) << ":" << c.bg.value << (c.blink ? " blink" : "");
  return s.str();
}

// Every model cell on the terminal's rows and columns is shown as it is;
// columns right of the picture keep what the terminal showed.
void expect_picture(const Rig& rig, ColourMode mode, const std::string& what, bool beside_untouched = true) {
  const TerminalReplay& t = rig.replay;
  const int band_top = rig.display.encoder().geometry().band_top;
  int faults = 0;
  for (int r = 0; r < 25; ++r) {
    const int tr = band_top + r;
    if (tr < 0 || tr >= t.height()) continue;
    for (int c = 0; c < std::min(80, t.width()); ++c) {
      const Cell m = rig.console.cell(c, r);
      if (!shows(t.cell(c, tr), m, rig.recorder.written[r], mode) && ++faults <= 5)
        ADD_FAILURE() << what << ": row " << r << " column " << c << " shows " << describe(t.cell(c, tr))
                      << ", model has glyph " << int(m.glyph) << " attr " << int(m.attr);
    }
  }
  for (int r = 0; beside_untouched && r < t.height(); ++r)
    for (int c = 80; c < t.width(); ++c)
      if (t.cell(c, r).glyph != 0 && !t.cell(c, r).scrolled_in && ++faults <= 5)
        ADD_FAILURE() << what << ": column " << c << " of terminal row " << r << " was written";
  int row = 0, column = 0;
  rig.display.encoder().terminal_cursor(rig.console, row, column);
  EXPECT_EQ(t.cursor_row(), row) << what;
  EXPECT_EQ(t.cursor_column(), column) << what;
}

// The rows that left the model stand above the band or in the scrollback,
// in order, exactly as they left; before them the terminal's own old rows,
// with the user's rows that moved out of the band.
void expect_history(const Rig& rig, ColourMode mode, const std::string& what) {
  const TerminalReplay& t = rig.replay;
  std::vector<std::vector<ReplayCell>> history = t.scrollback();
  const int band_top = rig.display.encoder().geometry().band_top;
  for (int r = 0; r < band_top; ++r) {
    std::vector<ReplayCell> row;
    for (int c = 0; c < t.width(); ++c) row.push_back(t.cell(c, r));
    history.push_back(row);
  }
  const auto& left = rig.recorder.left;
  const auto old_rows = static_cast<std::size_t>(rig.placement.band_top);
  ASSERT_GE(history.size(), old_rows + left.size()) << what;
  ASSERT_LE(history.size(), old_rows + left.size() + static_cast<std::size_t>(rig.placement.user_rows))
      << what;
  const std::size_t first = history.size() - left.size();
  int faults = 0;
  for (std::size_t i = 0; i < left.size(); ++i)
    for (int c = 0; c < 80; ++c)
      if (!shows(history[first + i][c], left[i][c], rig.recorder.left_written[i], mode) && ++faults <= 5)
        ADD_FAILURE() << what << ": left row " << i << " column " << c << " shows "
                      << describe(history[first + i][c]);
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto stop = s.find('\x1a');  // what follows is never shown
  if (stop != std::string::npos) s.resize(stop);
  return s;
}

std::string fixture(const char* name) {
  return read_file(std::filesystem::path(GLIMVORA_SOURCE_DIR) / "tests" / "fixtures" / name);
}

// Every attribute on a row of its own glyphs, with moves, erases and scrolls.
std::string attribute_sampler() {
  std::string s = "\x1b[2J";
  for (int a = 0; a < 256; ++a) {
    s += "\x1b[0";
    if (a & 8) s += ";1";
    if (a & 0x80) s += ";5";
    s.append(";3").push_back("04261537"[a & 7]);
    s.append(";4").push_back("04261537"[(a >> 4) & 7]);
    s.push_back('m');
    s += static_cast<char>(0xB0 + a % 48);
    if (a % 37 == 36) s += "\x1b[K\r\n";
  }
  s += "\x1b[5;70H\x1b[44mtail\x1b[K\x1b[12;1H\x1b[0mx\x1b[3Cy\x1b[s\x1b[20;79Hzz\x1b[u!";
  return s;
}

const ColourMode all_modes[] = {ColourMode::Sixteen, ColourMode::Xterm256, ColourMode::TrueColour};

const Geometry geometries[] = {
    {"80x25 at the top", 80, 25, 1, 1},
    {"80x40, cursor on row 10", 80, 40, 10, 5},
    {"100x30, cursor on the last row", 100, 30, 30, 1},
    {"60x20 (clipped)", 60, 20, 1, 1},
};

TEST(TerminalEncoder, ReplayedOutputIsTheModel) {
  struct {
    const char* name;
    std::string art;
  } cases[] = {
      {"attribute sampler", attribute_sampler()},
      {"colours, moves and erases fixture", fixture("colours_moves_erases.ans")},
      {"40 rows fixture", fixture("tall_40_rows.ans")},
      {"bottom-right corner", "\x1b[25;80HX\x1b[1;1Htop"},
      {"bottom-right corner then one more", "\x1b[25;80HXY"},
      {"form feed and beep",
       "abc\x0c\x07"
       "def"},
      {"rows ending in NUL and 0xFF blanks",
       "\x1b[44mab" + std::string(78, '\0') + std::string(80, '\xff') + "c"},
  };
  for (const auto& c : cases)
    for (ColourMode mode : all_modes)
      for (const Geometry& g : geometries) {
        const std::string what = std::string(c.name) + ", " + g.name + ", mode " + std::to_string(int(mode));
        Rig rig(mode, g);
        rig.show(c.art);
        ASSERT_TRUE(rig.replayed()) << what;
        expect_picture(rig, mode, what);
        if (g.width >= 80 && g.height >= 25) expect_history(rig, mode, what);
      }
}

// The terminal's own text before the picture: "user N" on each row above
// the cursor, and "u" on the cursor's row up to it.
void preset_user_rows(TerminalReplay& t, const Geometry& g) {
  for (int r = 0; r < g.row - 1; ++r) {
    const std::string text = "user " + std::to_string(r);
    for (std::size_t c = 0; c < text.size(); ++c)
      t.preset(static_cast<int>(c), r, static_cast<char32_t>(text[c]));
  }
  for (int c = 0; c < g.column - 1; ++c) t.preset(c, g.row - 1, U'u');
}

// Row `index` of everything the terminal holds, its scrollback first.
std::string held_text(const TerminalReplay& t, std::size_t index) {
  std::string text;
  for (int c = 0; c < t.width(); ++c) {
    const char32_t g = index < t.scrollback().size()
                           ? t.scrollback()[index][static_cast<std::size_t>(c)].glyph
                           : t.cell(c, static_cast<int>(index - t.scrollback().size())).glyph;
    text.push_back(g == 0 ? ' ' : static_cast<char>(g));
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(TerminalEncoder, TheUsersRowsMoveUpAsTheyWereBeforeThePicturePaintsThem) {
  struct {
    const char* name;
    Geometry g;
    std::string art;
    std::size_t scrolled;  // rows in the terminal's scrollback afterwards
  } cases[] = {
      {"cleared at once from the last row", {"", 80, 25, 25, 1}, "\x1b[2Jtop", 24},
      {"drawn below the start only", {"", 80, 25, 11, 1}, "abc\r\ndef", 0},
      {"a move up into the user's rows", {"", 80, 25, 11, 1}, "abc\x1b[5Ax", 10},
      {"two rows scrolled out, then home", {"", 80, 25, 25, 1}, "one\r\ntwo\r\n\x1b[Hx", 24},
      {"past column 1 with rows free below: the band moves", {"", 80, 40, 10, 5}, "xyz", 0},
      {"past column 1 on the last row", {"", 80, 25, 25, 4}, "xyz", 25},
      {"24 rows: the hidden top row is no user's", {"", 80, 24, 24, 1}, "\x1b[2Jx", 23},
      {"wider than the picture", {"", 100, 30, 30, 1}, "\x1b[2Jx", 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(ColourMode::TrueColour, c.g);
    preset_user_rows(rig.replay, c.g);
    rig.show(c.art);
    ASSERT_TRUE(rig.replayed());
    expect_picture(rig, ColourMode::TrueColour, c.name, false);
    EXPECT_EQ(rig.replay.scrollback().size(), c.scrolled);
    // Each of the user's rows is where the terminal's own scrolling put it.
    for (int r = 0; r < c.g.row - 1; ++r)
      EXPECT_EQ(held_text(rig.replay, static_cast<std::size_t>(r)), "user " + std::to_string(r));
    EXPECT_EQ(held_text(rig.replay, static_cast<std::size_t>(c.g.row - 1)).substr(0, c.g.column - 1),
              std::string(static_cast<std::size_t>(c.g.column - 1), 'u'));
  }
}

TEST(TerminalEncoder, CorpusReplaysAsTheModelWithItsHistory) {
  const char* env = std::getenv("GLIMVORA_CORPUS");
  const std::filesystem::path dir =
      env ? std::filesystem::path(env)
          : std::filesystem::path(GLIMVORA_SOURCE_DIR) / ".." / "shared" / "corpus";
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir << " (set GLIMVORA_CORPUS)";
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    std::string extension = entry.path().extension().string();
    for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (!entry.is_regular_file() || extension != ".ans") continue;
    const std::string art = read_file(entry.path());
    ++files;
    for (ColourMode mode : {ColourMode::Sixteen, ColourMode::TrueColour})
      for (const Geometry& g : {geometries[0], geometries[1]}) {
        const std::string what = entry.path().filename().string() + ", " + g.name;
        Rig rig(mode, g);
        rig.show(art);
        ASSERT_TRUE(rig.replayed()) << what;
        expect_picture(rig, mode, what);
        expect_history(rig, mode, what);
      }
  }
  EXPECT_GT(files, 0) << "no .ans file in " << dir;
}

TEST(TerminalEncoder, EveryByteValueShowsAsItsGlyph) {
  for (ColourMode mode : all_modes) {
    Rig rig(mode, geometries[0]);
    std::uint8_t bytes[256];
    for (int b = 0; b < 256; ++b) bytes[b] = static_cast<std::uint8_t>(b);
    for (int done = 0; done < 256;) {
      const int n = rig.console.write_glyphs(bytes + done, 256 - done);
      done += n;
      if (n == 0) rig.console.write_char(bytes[done++]);  // the one that wraps
    }
    rig.console.present(true);
    ASSERT_TRUE(rig.replayed());
    expect_picture(rig, mode, "all byte values");
  }
}

TEST(TerminalEncoder, SendsOnlyWhatChanged) {
  // The bytes after a cell of `from` for a cell of `to` beside it.
  struct {
    ColourMode mode;
    Attribute from, to;
    std::string between;
  } cases[] = {
      {ColourMode::Sixteen, 0x07, 0x07, ""},
      {ColourMode::Sixteen, 0x07, 0x0F, "\x1b[97m"},
      {ColourMode::Sixteen, 0x07, 0x17, "\x1b[44m"},
      {ColourMode::Sixteen, 0x07, 0x87, "\x1b[5m"},
      {ColourMode::Sixteen, 0x87, 0x07, "\x1b[25m"},
      {ColourMode::Sixteen, 0x07, 0x1E, "\x1b[93;44m"},
      {ColourMode::Sixteen, 0x4E, 0xCE, "\x1b[5m"},
      {ColourMode::Xterm256, 0x07, 0x08, "\x1b[38;5;240m"},
      {ColourMode::TrueColour, 0x07, 0x06, "\x1b[38;2;170;85;0m"},
      {ColourMode::TrueColour, 0x07, 0xC7, "\x1b[48;2;170;0;0;5m"},
  };
  for (const auto& c : cases) {
    Rig rig(c.mode, geometries[0]);
    rig.console.set_attr(c.from);
    rig.console.write_char('A');
    rig.console.set_attr(c.to);
    rig.console.write_char('B');
    rig.console.present(true);
    const std::string& out = rig.sink.out;
    const auto a = out.find('A'), b = out.find('B');
    ASSERT_TRUE(a != std::string::npos && b != std::string::npos) << out;
    EXPECT_EQ(out.substr(a + 1, b - a - 1), c.between) << int(c.from) << " -> " << int(c.to);
  }
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

TEST(TerminalEncoder, MovesTheCursorOnlyWhereTheNextCellIsNotTheNextOne) {
  // `shown` is on the terminal already; `art` is drawn next and gives `out`.
  struct {
    const char* name;
    std::string shown;
    std::string art;
    std::string out;
  } cases[] = {
      // A row the picture writes for the first time is painted whole, its
      // blanks as blanks; the cursor comes back from past the last column.
      {"one run", "", "AB", "\x1b[1H\x1b[0;37;40mAB" + blanks(78) + "\x1b[1;3H"},
      {"a cell already shown is skipped", "ABC", "\x1b[HX\x1b[CX", "\x1b[1HX\x1b[1;3HX"},
      {"a gap within a row shown", "A", "\x1b[1;9HB", "\x1b[1;9HB"},
      {"every row starts with a place", "", "A\r\nB",
       "\x1b[1H\x1b[0;37;40mA" + blanks(79) + "\x1b[2HB" + blanks(79) + "\x1b[2;2H"},
      {"cursor left elsewhere", "", "AB\x1b[5;7H", "\x1b[1H\x1b[0;37;40mAB" + blanks(78) + "\x1b[5;7H"},
      {"a colour change within a row", "", "\x1b[44mAB\x1b[0mC",
       "\x1b[1H\x1b[0;37;44mAB\x1b[40mC" + blanks(77) + "\x1b[1;4H"},
      {"a line end writes nothing", "", "A\r\n\r\n", "\x1b[1H\x1b[0;37;40mA" + blanks(79) + "\x1b[3H"},
  };
  for (const auto& c : cases) {
    Rig rig(ColourMode::Sixteen, geometries[0]);
    rig.show(c.shown);
    const std::size_t before = rig.sink.out.size();
    rig.show(c.art);
    EXPECT_EQ(rig.sink.out.substr(before), c.out) << c.name;
  }
}

TEST(TerminalEncoder, PaintsNothingTheTerminalAlreadyShows) {
  Rig rig(ColourMode::TrueColour, geometries[0]);
  rig.show("\x1b[0;1;31mred\x1b[0m and grey\r\n\x1b[44m\x1b[K");
  const std::size_t before = rig.sink.out.size();
  rig.show("\x1b[H\x1b[0;1;31mred\x1b[0m and grey\r\n\x1b[44m\x1b[K");  // the same again
  EXPECT_EQ(rig.sink.out.substr(before), "");
}

TEST(TerminalEncoder, WritesInPiecesOfAtLeastTheThreshold) {
  Rig rig(ColourMode::TrueColour, geometries[0]);
  std::string art;
  for (int i = 0; i < 20000; ++i)
    art += "\x1b[" + std::to_string(31 + i % 7) + ";" + std::to_string(40 + i % 5) + "m" +
           static_cast<char>(0xB0 + i % 3);
  for (std::size_t i = 0; i < art.size(); i += 128) {
    rig.ansi.feed(reinterpret_cast<const std::uint8_t*>(art.data() + i),
                  std::min<std::size_t>(128, art.size() - i));
    rig.console.present(false);
  }
  ASSERT_GT(rig.sink.writes.size(), 10u);
  for (std::size_t size : rig.sink.writes) EXPECT_GE(size, TerminalEncoder::write_threshold);
  rig.console.present(true);  // the rest, however small
  EXPECT_LT(rig.sink.writes.back(), 8 * TerminalEncoder::write_threshold);
  ASSERT_TRUE(rig.replayed());
  expect_picture(rig, ColourMode::TrueColour, "many colours");
}

TEST(TerminalEncoder, RepaintsWhatThePictureWroteOnTheBottomRowsAfterAResize) {
  // From a terminal that shows all of the picture, and from one that hides
  // its top rows and right columns.
  for (const Geometry& at_start : {geometries[0], geometries[3]})
    for (const Geometry& resized :
         {Geometry{"wider and taller", 100, 40, 0, 0}, Geometry{"smaller", 50, 10, 0, 0}}) {
      const std::string what = std::string(at_start.name) + " to " + resized.name;
      Rig rig(ColourMode::Sixteen, at_start);
      rig.show(fixture("colours_moves_erases.ans"));
      const std::size_t before = rig.sink.out.size();
      rig.display.encoder().repaint_on_bottom(resized.width, resized.height);
      rig.console.present(true);
      // The terminal's old contents are of no concern: the new output alone
      // must give the picture on the new size.
      rig.replay = TerminalReplay(resized.width, resized.height);
      rig.replayed_ = before;
      ASSERT_TRUE(rig.replayed()) << what;
      EXPECT_EQ(rig.display.encoder().geometry().band_top, resized.height - 25);
      expect_picture(rig, ColourMode::Sixteen, what, false);
    }
}

TEST(TerminalEncoder, ABeepComesAfterWhatWasWrittenBeforeIt) {
  struct {
    const char* what;
    std::string art;
    std::string shown_at_beep;  // the top row when the terminal beeps
    std::string not_yet;        // the top row once what follows the BEL is shown
  } cases[] = {
      {"text, then BEL", "abc\adef", "abc", "abcdef"},
      {"a move and text, then BEL", "abc\x1b[1;2HX\adef", "aXc", "aXcdef"},
      {"BEL in the second block", std::string(70, 'p') + "\r" + std::string(70, 'q') + "\ar",
       std::string(70, 'q'), std::string(70, 'q') + "r"},
  };
  for (const auto& c : cases) {
    Rig rig(ColourMode::Sixteen, geometries[0]);
    rig.replay.keep_screens_at_beeps(1);
    rig.show(c.art);
    ASSERT_TRUE(rig.replayed()) << c.what;
    EXPECT_EQ(rig.replay.beeps(), 1) << c.what;
    ASSERT_EQ(rig.replay.screens_at_beeps().size(), 1u) << c.what;
    std::string top;
    for (int col = 0; col < 80; ++col) {
      const char32_t glyph = rig.replay.screens_at_beeps()[0][static_cast<std::size_t>(col)].glyph;
      top.push_back(glyph == 0 ? ' ' : static_cast<char>(glyph));
    }
    EXPECT_EQ(top.substr(0, c.shown_at_beep.size()), c.shown_at_beep) << c.what;
    EXPECT_NE(top.substr(0, c.not_yet.size()), c.not_yet)
        << c.what << ": what follows the beep came before it";
  }
}

TEST(TerminalEncoder, AtExitTheCursorGoesBelowThePictureUnlessItIsAtColumn1) {
  struct {
    const char* art;
    ExitPlace place;
  } cases[] = {
      {"", {0, 0, false}},
      {"abc", {0, 3, true}},
      {"abc\r\n", {1, 0, false}},
      {"\x1b[25;80HX", {24, 79, true}},   // the model's cursor at column 81
      {"\x1b[25;80HXY", {24, 0, false}},  // one more: not shown, a scroll, column 1
      {"\x1b[25;1H", {24, 0, false}},
  };
  for (const auto& c : cases) {
    Rig rig(ColourMode::Sixteen, geometries[0]);
    rig.show(c.art);
    const ExitPlace place = rig.display.encoder().exit_place(rig.console);
    EXPECT_EQ(place.row, c.place.row) << c.art;
    EXPECT_EQ(place.column, c.place.column) << c.art;
    EXPECT_EQ(place.line_end, c.place.line_end) << c.art;
  }
}

TEST(Placement, BandStartsAtTheCursorOrHigherWhereItDoesNotFit) {
  struct {
    int row, column, height;
    int band_top, cursor_row, cursor_column;
    int user_rows;  // the band's rows above the cursor's, and its row past column 1
  } cases[] = {
      {1, 1, 25, 0, 0, 0, 0},   // top of a 25-row terminal
      {10, 1, 25, 0, 9, 0, 9},  // no room below: bottom-aligned
      {25, 7, 25, 0, 24, 6, 25},
      {10, 1, 40, 9, 0, 0, 0},   // room below: the picture starts at the cursor
      {16, 1, 40, 15, 0, 0, 0},  // just fits
      {17, 3, 40, 15, 1, 2, 2},
      {40, 1, 40, 15, 24, 0, 24},
      {24, 1, 24, -1, 24, 0, 24},  // 24 rows: the model's top row is not shown
      {1, 1, 24, -1, 1, 0, 1},
      {5, 120, 20, -5, 9, 79, 10},  // a column beyond 80 stays on the model's last
  };
  for (const auto& c : cases) {
    const Placement p = place_band(c.row, c.column, c.height);
    EXPECT_EQ(p.band_top, c.band_top) << c.row << "/" << c.height;
    EXPECT_EQ(p.cursor_row, c.cursor_row) << c.row << "/" << c.height;
    EXPECT_EQ(p.cursor_column, c.cursor_column) << c.row << "/" << c.height;
    EXPECT_EQ(p.user_rows, c.user_rows) << c.row << "/" << c.height;
  }
}

}  // namespace
}  // namespace glimvora::vt
