#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support/tmux.hpp"

namespace glimvora::e2e {

using testing::PaneCell;
using testing::PaneColour;
using testing::Tmux;

// Skips the test, saying why, where tmux cannot run.
#define GLIMVORA_REQUIRE_TMUX()                                                                \
  do {                                                                                         \
    if (const std::string why = ::glimvora::testing::Tmux::unavailable_reason(); !why.empty()) \
      GTEST_SKIP() << why;                                                                     \
  } while (0)

inline std::string program() { return GLIMVORA_BINARY_DIR "/glimvora"; }
inline std::string fixture(const std::string& name) { return GLIMVORA_SOURCE_DIR "/tests/fixtures/" + name; }

// The program with its arguments as a sh command line.
inline std::string viewer(const std::vector<std::string>& arguments) {
  std::string command = testing::shell_quote(program());
  for (const auto& a : arguments) command.append(" ").append(testing::shell_quote(a));
  return command;
}

inline bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}
inline void copy_file(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream(to, std::ios::binary) << in.rdbuf();
}
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// How a colour mode is asked for, and how its colours look in the pane.
enum class Mode { TrueColour, Xterm256, Sixteen };
struct ModeSetting {
  const char* name;
  const char* term;
  const char* colorterm;
  Mode mode;
};
inline constexpr ModeSetting colour_modes[] = {
    {"24-bit", "xterm-256color", "truecolor", Mode::TrueColour},
    {"24-bit by 24bit", "xterm", "24bit", Mode::TrueColour},
    {"xterm-256", "xterm-256color", "", Mode::Xterm256},
    {"16 colours", "xterm", "", Mode::Sixteen},
};

inline constexpr std::uint32_t vga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                          0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                          0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// ANSI colour order (red 1, ..., blue 4) to the PC's colour numbers.
inline constexpr int pc_of_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

inline std::uint32_t xterm256_rgb(std::uint32_t index) {
  if (index >= 232) {
    const std::uint32_t grey = 8 + 10 * (index - 232);
    return grey << 16 | grey << 8 | grey;
  }
  static constexpr std::uint32_t level[6] = {0, 95, 135, 175, 215, 255};
  const std::uint32_t i = index - 16;
  return level[i / 36] << 16 | level[i / 6 % 6] << 8 | level[i % 6];
}
inline int nearest_vga(std::uint32_t rgb) {
  int best = 0;
  long best_distance = -1;
  for (int n = 0; n < 16; ++n) {
    long d = 0;
    for (int shift : {16, 8, 0}) {
      const long delta = long((rgb >> shift) & 0xFF) - long((vga[n] >> shift) & 0xFF);
      d += delta * delta;
    }
    if (best_distance < 0 || d < best_distance) best = n, best_distance = d;
  }
  return best;
}

// The PC colour number a pane colour shows in the given mode, or -1 when it
// is not a form that mode uses (the terminal's default colour included).
inline int pc_colour(PaneColour c, Mode mode, bool foreground) {
  switch (mode) {
    case Mode::TrueColour:
      if (c.kind != PaneColour::Kind::Rgb) return -1;
      for (int n = 0; n < 16; ++n)
        if (vga[n] == c.value) return n;
      return -1;
    case Mode::Xterm256:
      if (c.kind != PaneColour::Kind::Palette || c.value < 16 || c.value > 255) return -1;
      return nearest_vga(xterm256_rgb(c.value));
    case Mode::Sixteen:
      if (c.kind != PaneColour::Kind::Palette || c.value > (foreground ? 15u : 7u)) return -1;
      return pc_of_ansi[c.value & 7] + (c.value >= 8 ? 8 : 0);
  }
  return -1;
}

// The UTF-8 characters of a text, one per cell.
inline std::vector<std::string> characters(const std::string& utf8) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char ch = static_cast<unsigned char>(utf8[i]);
    const std::size_t n = ch < 0x80 ? 1 : ch >= 0xf0 ? 4 : ch >= 0xe0 ? 3 : 2;
    out.push_back(utf8.substr(i, n));
    i += n;
  }
  return out;
}

// `text` at 1-based (column, row) of the captured cells, every cell in the
// colours of `attr` (PC layout) and blinking where its bit 7 says so.
inline void expect_cells(const std::vector<std::vector<PaneCell>>& rows, int row, int column,
                         const std::string& text, int attr, Mode mode) {
  SCOPED_TRACE(::testing::Message() << "row " << row << " column " << column << " \"" << text << "\"");
  ASSERT_LE(static_cast<std::size_t>(row), rows.size());
  const auto& cells = rows[static_cast<std::size_t>(row - 1)];
  const auto chars = characters(text);
  ASSERT_LE(column - 1 + chars.size(), cells.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const PaneCell& cell = cells[column - 1 + i];
    EXPECT_EQ(cell.text, chars[i]) << "at column " << column + i;
    if (chars[i] == " ") {
      // A blank shows only its background; one in 07h may be left as the
      // terminal had it, as the screen starts with such blanks.
      if (attr == 0x07 && cell.background == PaneColour{}) continue;
      EXPECT_EQ(pc_colour(cell.background, mode, false), (attr >> 4) & 0x07)
          << "background at column " << column + i << ": " << cell.background;
      continue;
    }
    EXPECT_EQ(pc_colour(cell.foreground, mode, true), attr & 0x0F)
        << "foreground at column " << column + i << ": " << cell.foreground;
    EXPECT_EQ(pc_colour(cell.background, mode, false), (attr >> 4) & 0x07)
        << "background at column " << column + i << ": " << cell.background;
    EXPECT_EQ(cell.blink, (attr & 0x80) != 0) << "at column " << column + i;
    EXPECT_FALSE(cell.bold) << "at column " << column + i;  // intensity is a colour
  }
}

inline Tmux::Options pane(const std::string& command, int height = 25,
                          const ModeSetting& mode = colour_modes[0]) {
  Tmux::Options o;
  o.width = 80;
  o.height = height;
  o.term = mode.term;
  o.colorterm = mode.colorterm;
  o.command = command;
  return o;
}

}  // namespace glimvora::e2e

namespace glimvora::e2e {
// The pane's directory holds ART.ANS, a copy of the colour fixture, before
// the command starts.
inline Tmux::Options with_art(Tmux::Options options) {
  options.prepare = [](const std::string& dir) {
    copy_file(fixture("colours_moves_erases.ans"), dir + "/ART.ANS");
  };
  return options;
}
}  // namespace glimvora::e2e
