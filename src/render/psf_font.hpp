#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace glimvora::render {

// A bitmap console font in the PC Screen Font format, version 1 or 2, with
// or without a Unicode table. Each glyph is `height` rows of bytes_per_row
// bytes, the leftmost pixel in the top bit.
class PsfFont {
 public:
  // The font in a file, gzip-compressed or not; `name` is for messages.
  // Throws RenderError.
  static PsfFont load(const std::string& path, const std::string& name);
  // The font in memory; `name` is for messages. Throws RenderError.
  static PsfFont parse(std::span<const std::uint8_t> bytes, const std::string& name);

  int width() const { return width_; }
  int height() const { return height_; }
  int bytes_per_row() const { return (width_ + 7) / 8; }
  int glyph_count() const { return glyph_count_; }
  std::span<const std::uint8_t> glyph(int index) const {
    const std::size_t size = static_cast<std::size_t>(bytes_per_row()) * height_;
    return {bitmaps_.data() + static_cast<std::size_t>(index) * size, size};
  }
  // The glyph the font draws for a character: by the Unicode table; without
  // one, fonts hold the PC's code page 437 order, so the glyph of the code
  // page 437 byte. -1 when the font has none.
  int glyph_index(char32_t code_point) const;
  // The glyph for a code page 437 byte: its character's, or failing that
  // the replacement character's, a "?", or a blank.
  int glyph_for_cp437(std::uint8_t byte) const;

  bool has_unicode_table() const { return has_table_; }

 private:
  void read_unicode_table(std::span<const std::uint8_t> table, bool psf1);

  int width_ = 8;
  int height_ = 16;
  int glyph_count_ = 0;
  std::vector<std::uint8_t> bitmaps_;
  bool has_table_ = false;
  std::unordered_map<char32_t, int> by_code_point_;
};

}  // namespace glimvora::render
