/*
 * Gathers the corpus art into one byte string and generates the synthetic streams from a
 * fixed-seed generator, so that repeated runs measure the same bytes. A generator appends whole
 * units (a line, a screen, a cursor move with its glyphs) until it has reached the wanted size,
 * then trims the excess. The end of a stream may therefore fall inside an escape sequence. Corpus
 * art is gathered once by the caller and brought to a size separately, by repetition.
 */
#include "inputs.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string_view>

namespace glimvora::bench {

namespace {

bool is_art_file(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  // The unsigned char parameter matters: tolower is undefined for the negative values a plain char
  // above 127 may have.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".ans";
}

void append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

void append_number(Bytes& out, unsigned n) { append(out, std::to_string(n)); }

// One generator for every stream, seeded the same each run.
class Dice {
 public:
  // Gives 0 to n - 1, so n must not be 0.
  unsigned below(unsigned n) { return static_cast<unsigned>(engine_() % n); }

 private:
  std::minstd_rand engine_{4370};
};

constexpr std::uint8_t shades[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xFE, 0xC4};

// The minimum keeps resize from padding a shorter input with zero bytes.
Bytes cut(Bytes bytes, std::size_t size) {
  bytes.resize(std::min(bytes.size(), size));
  return bytes;
}

}  // namespace

std::filesystem::path corpus_dir() {
  // A variable that is set but empty counts as unset.
  if (const char* dir = std::getenv("GLIMVORA_CORPUS"); dir && *dir) return dir;
  return std::filesystem::path(GLIMVORA_SOURCE_DIR) / ".." / "shared" / "corpus";
}

Bytes corpus_art(std::string& reason) {
  const std::filesystem::path dir = corpus_dir();
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error)) {
    reason = "no corpus at " + dir.string() + " (set GLIMVORA_CORPUS)";
    return {};
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, error))
    if (entry.is_regular_file() && is_art_file(entry.path())) files.push_back(entry.path());
  // Directory iteration has no fixed order; sorting keeps the joined art the same from run to run.
  std::sort(files.begin(), files.end());
  Bytes art;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Without a byte 26, find returns the end and the whole file is taken.
    const auto end_of_file = std::find(bytes.begin(), bytes.end(), std::uint8_t{26});
    art.insert(art.end(), bytes.begin(), end_of_file);
  }
  if (art.empty()) reason = "no .ans files under " + dir.string();
  return art;
}

Bytes repeat_to(const Bytes& unit, std::size_t size) {
  Bytes out;
  // An empty unit would add nothing per pass and the loop below would never end.
  if (unit.empty()) return out;
  out.reserve(size);
  while (out.size() < size) {
    // The last copy is shortened to fit: a unit of 300 bytes and a size of 1000 give three full
    // copies and then 100 bytes.
    const std::size_t n = std::min(unit.size(), size - out.size());
    out.insert(out.end(), unit.begin(), unit.begin() + static_cast<std::ptrdiff_t>(n));
  }
  return out;
}

Bytes plain_text(std::size_t size) {
  Dice dice;
  Bytes out;
  out.reserve(size + 100);
  while (out.size() < size) {
    unsigned column = 0;
    // The width is 40 to 78, but it only decides whether another word starts. A nine-letter word
    // begun at column 77 takes the line to 87, past an 80-column edge.
    const unsigned width = 40 + dice.below(39);
    while (column < width) {
      const unsigned word = 1 + dice.below(9);
      for (unsigned i = 0; i < word; ++i) out.push_back(static_cast<std::uint8_t>('a' + dice.below(26)));
      out.push_back(' ');
      column += word + 1;
    }
    append(out, "\r\n");
  }
  return cut(std::move(out), size);
}

Bytes dense_sgr(std::size_t size) {
  Dice dice;
  Bytes out;
  out.reserve(size + 100);
  while (out.size() < size) {
    append(out, "\x1b[H");
    // 24 full rows: each wraps to the next, and the screen never scrolls.
    for (int cell = 0; cell < 80 * 24; ++cell) {
      // A cell takes 9 to 13 bytes. The optional reset comes first, so that it does not undo the
      // bold and colours after it; without it, bold from an earlier cell stays on.
      append(out, "\x1b[");
      if (dice.below(4) == 0) append(out, "0;");
      if (dice.below(2) == 0) append(out, "1;");
      append_number(out, 30 + dice.below(8));
      append(out, ";");
      append_number(out, 40 + dice.below(8));
      append(out, "m");
      out.push_back(shades[dice.below(std::size(shades))]);
    }
  }
  return cut(std::move(out), size);
}

Bytes cursor_heavy(std::size_t size) {
  Dice dice;
  Bytes out;
  out.reserve(size + 100);
  while (out.size() < size) {
    // Four equally likely moves. Save and restore are drawn independently, so a restore can come
    // before any save or several times after one.
    switch (dice.below(4)) {
      case 0:
        append(out, "\x1b[");
        append_number(out, 1 + dice.below(25));
        append(out, ";");
        append_number(out, 1 + dice.below(80));
        append(out, "H");
        break;
      case 1:
        append(out, "\x1b[");
        append_number(out, 1 + dice.below(12));
        append(out, "C");
        break;
      case 2: append(out, "\x1b[s"); break;
      default: append(out, "\x1b[u"); break;
    }
    const unsigned run = 1 + dice.below(4);
    for (unsigned i = 0; i < run; ++i) out.push_back(shades[dice.below(std::size(shades))]);
  }
  return cut(std::move(out), size);
}

Bytes scroll_heavy(std::size_t size) {
  Dice dice;
  Bytes out;
  out.reserve(size + 100);
  // Starting on row 25 lets the first line end scroll already, with no screen to fill beforehand.
  append(out, "\x1b[25;1H");
  while (out.size() < size) {
    const unsigned length = dice.below(12);
    for (unsigned i = 0; i < length; ++i) out.push_back(static_cast<std::uint8_t>('A' + dice.below(26)));
    // About one line end in three is a bare line feed, so both forms occur. A length of 0 gives an
    // empty line.
    append(out, dice.below(3) == 0 ? "\n" : "\r\n");
  }
  return cut(std::move(out), size);
}

// Each stream starts its own generator from the same seed, so changing one leaves the others'
// bytes alone. The corpus flag stays false, which keeps the targets off these inputs.
std::vector<NamedInput> synthetic_inputs(std::size_t size) {
  return {
      {"plain_text", plain_text(size)},
      {"dense_sgr", dense_sgr(size)},
      {"cursor_heavy", cursor_heavy(size)},
      {"scroll_heavy", scroll_heavy(size)},
  };
}

}  // namespace glimvora::bench
