#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The inputs every figure is measured on, made at bench time: the real art
// of the corpus and four synthetic streams that each stress one path.
namespace glimvora::bench {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t megabyte = 1000 * 1000;

// GLIMVORA_CORPUS, else ../shared/corpus beside the project.
std::filesystem::path corpus_dir();

// Every art file of the corpus (.ans in any case), in path order, each cut
// at its first byte 26 as the viewer reads it, one after the other. Empty,
// with `reason` saying why, when there is no corpus.
Bytes corpus_art(std::string& reason);

// `unit` over and over, cut to exactly `size` bytes.
Bytes repeat_to(const Bytes& unit, std::size_t size);

// Words and CR LF line ends: the plain-glyph path and ordinary scrolling.
Bytes plain_text(std::size_t size);
// Full screens of block glyphs, each cell with its own colour change.
Bytes dense_sgr(std::size_t size);
// Short runs placed with ESC [ H, moved with ESC [ C, saved and restored.
Bytes cursor_heavy(std::size_t size);
// Short lines at the bottom of the screen: nearly every byte run scrolls.
Bytes scroll_heavy(std::size_t size);

struct NamedInput {
  std::string name;
  Bytes bytes;
  bool corpus = false;  // the targets are set for these
};

// The synthetic streams at `size` bytes each.
std::vector<NamedInput> synthetic_inputs(std::size_t size);

}  // namespace glimvora::bench
