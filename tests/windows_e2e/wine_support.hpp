#pragma once
// glimvora.exe run by Wine in a tmux pane. Wine's console draws its screen
// buffer on the pane with the 16 SGR colours: the foreground as 30-37 and
// 90-97, the background as 40-47 and, for bit 7, 100-107, light grey on
// black as the pane's default colours.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/tmux.hpp"

namespace glimvora::wine_e2e {

using testing::PaneCell;
using testing::PaneColour;
using testing::Tmux;

inline std::string program() { return GLIMVORA_WINDOWS_BUILD "/glimvora.exe"; }
inline std::string prefix() { return GLIMVORA_WINDOWS_BUILD "/wine-prefix"; }
inline std::string fixture(const std::string& name) { return GLIMVORA_SOURCE_DIR "/tests/fixtures/" + name; }

inline bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}
inline void copy_file(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream(to, std::ios::binary) << in.rdbuf();
}

// Empty when the program can be run under Wine in tmux here, else why not.
inline std::string unavailable_reason() {
  if (std::string why = Tmux::unavailable_reason(); !why.empty()) return why;
  if (::access(GLIMVORA_WINE, X_OK) != 0)
    return "Wine is not installed (no " GLIMVORA_WINE "; Debian package wine64)";
  if (!exists(program())) return program() + " is not built: run make windows";
  if (!exists(prefix() + "/system.reg")) return prefix() + " is not made: run make windows";
  return "";
}
#define GLIMVORA_REQUIRE_WINE()                                                           \
  do {                                                                                    \
    if (const std::string why = ::glimvora::wine_e2e::unavailable_reason(); !why.empty()) \
      GTEST_SKIP() << why;                                                                \
  } while (0)

// The program with its arguments as a sh command line, run by Wine with the
// Windows build's prefix.
inline std::string viewer(const std::vector<std::string>& arguments) {
  std::string command = "WINEPREFIX=" + testing::shell_quote(prefix()) +
                        " WINEDEBUG=-all " GLIMVORA_WINE " " + testing::shell_quote(program());
  for (const auto& a : arguments) command.append(" ").append(testing::shell_quote(a));
  return command;
}

// A line for Wine's cmd.exe, run in the pane's directory: as a user of the
// Windows console would set it up before starting the program, which cmd
// finds as `glimvora.exe` (on Z:, Wine's drive for the whole Unix tree).
inline std::string through_cmd(const std::string& line) {
  std::string windows_program = "Z:" + program();
  for (char& c : windows_program)
    if (c == '/') c = '\\';
  std::string expanded = line;
  const std::string placeholder = "glimvora.exe";
  expanded.replace(expanded.find(placeholder), placeholder.size(), windows_program);
  return "WINEPREFIX=" + testing::shell_quote(prefix()) + " WINEDEBUG=-all " GLIMVORA_WINE " cmd /c " +
         testing::shell_quote(expanded);
}

// An 80 x 25 pane whose directory holds the named fixtures, copied under
// the names given, before the command starts.
struct Copy {
  std::string fixture;
  std::string as;
};
// `text` is written to a file of the given name, in the pane's directory too.
struct Written {
  std::string as;
  std::string text;
};
inline Tmux::Options pane(const std::string& command, std::vector<Copy> copies = {},
                          std::vector<Written> written = {}) {
  Tmux::Options o;
  o.width = 80;
  o.height = 25;
  o.command = command;
  o.prepare = [copies, written](const std::string& dir) {
    for (const Copy& c : copies) copy_file(fixture(c.fixture), dir + "/" + c.as);
    for (const Written& w : written) std::ofstream(dir + "/" + w.as, std::ios::binary) << w.text;
  };
  return o;
}

// ANSI colour order (red 1, ..., blue 4) to the PC's colour numbers.
inline constexpr int pc_of_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The PC colour number a pane colour shows, or -1 for a form Wine does not
// write; `standing_for_default` is the colour the pane's default stands for.
inline int pc_colour(PaneColour c, int standing_for_default) {
  if (c.kind == PaneColour::Kind::Default) return standing_for_default;
  if (c.kind != PaneColour::Kind::Palette || c.value > 15) return -1;
  return pc_of_ansi[c.value & 7] + (c.value >= 8 ? 8 : 0);
}

// `text` at 1-based (column, row) of the captured cells, in the colours of
// `attr`: foreground bits 0-3, background bits 4-6 with bit 7 as its
// intensity. Nothing blinks.
inline void expect_cells(const std::vector<std::vector<PaneCell>>& rows, int row, int column,
                         const std::string& text, int attr) {
  SCOPED_TRACE(::testing::Message() << "row " << row << " column " << column << " \"" << text << "\"");
  ASSERT_LE(static_cast<std::size_t>(row), rows.size());
  const auto& cells = rows[static_cast<std::size_t>(row - 1)];
  std::vector<std::string> chars;
  for (std::size_t i = 0; i < text.size();) {
    const auto ch = static_cast<unsigned char>(text[i]);
    const std::size_t n = ch < 0x80 ? 1 : ch >= 0xf0 ? 4 : ch >= 0xe0 ? 3 : 2;
    chars.push_back(text.substr(i, n));
    i += n;
  }
  ASSERT_LE(column - 1 + chars.size(), cells.size());
  const int background = ((attr >> 4) & 0x07) | ((attr & 0x80) ? 8 : 0);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const PaneCell& cell = cells[column - 1 + i];
    EXPECT_EQ(cell.text, chars[i]) << "at column " << column + i;
    if (chars[i] != " ") {
      EXPECT_EQ(pc_colour(cell.foreground, 7), attr & 0x0F)
          << "foreground at column " << column + i << ": " << cell.foreground;
    }
    // Wine's console turns to 07h by resetting the foreground only where
    // the foreground changes, and then sends no background: a cell in 07h
    // after one in light grey on a colour keeps that colour in the pane.
    // Windows shows it on black.
    if (attr == 0x07) continue;
    EXPECT_EQ(pc_colour(cell.background, 0), background)
        << "background at column " << column + i << ": " << cell.background;
    EXPECT_FALSE(cell.blink) << "at column " << column + i;
  }
}

}  // namespace glimvora::wine_e2e
