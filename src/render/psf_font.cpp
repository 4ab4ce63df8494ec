#include "render/psf_font.hpp"

#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "console/cp437.hpp"
#include "render/render_error.hpp"

namespace glimvora::render {

namespace {

// No console font comes near this; more is not a font.
constexpr std::size_t largest_font_file = 4 << 20;
constexpr int largest_side = 64;

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// One UTF-8 character of a PSF2 table at p (before end), p moved past it;
// false and p unmoved on a malformed one.
bool next_utf8(const std::uint8_t*& p, const std::uint8_t* end, char32_t& cp) {
  const std::uint8_t b = *p;
  const int length = b < 0x80             ? 1
                     : (b & 0xE0) == 0xC0 ? 2
                     : (b & 0xF0) == 0xE0 ? 3
                     : (b & 0xF8) == 0xF0 ? 4
                                          : 0;
  if (length == 0 || end - p < length) return false;
  cp = length == 1 ? b : b & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return false;
    cp = cp << 6 | (p[i] & 0x3F);
  }
  p += length;
  return true;
}

// One 16-bit little-endian word at p (before end), p moved past it.
bool next_word(const std::uint8_t*& p, const std::uint8_t* end, char32_t& word) {
  if (end - p < 2) return false;
  word = static_cast<char32_t>(p[0] | p[1] << 8);
  p += 2;
  return true;
}

}  // namespace

PsfFont PsfFont::load(const std::string& path, const std::string& name) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) throw RenderError(system_reason("cannot read font " + name, errno != 0 ? errno : ENOMEM));
  // Read as it comes, in pieces: a console font is a few KB.
  std::vector<std::uint8_t> bytes;
  constexpr std::size_t piece = 1 << 16;
  int n = 0;
  do {
    const std::size_t had = bytes.size();
    bytes.resize(had + piece);
    n = gzread(file, bytes.data() + had, static_cast<unsigned>(piece));
    bytes.resize(had + (n > 0 ? static_cast<std::size_t>(n) : 0));
  } while (n > 0 && bytes.size() <= largest_font_file);
  int error = 0;
  const std::string why = n < 0 ? gzerror(file, &error) : "";
  const int saved_errno = errno;
  gzclose(file);
  if (n < 0) {
    if (error == Z_ERRNO) throw RenderError(system_reason("cannot read font " + name, saved_errno));
    throw RenderError("cannot read font " + name + ": " + why);
  }
  if (bytes.size() > largest_font_file) throw RenderError(name + ": not a PSF font (far too large)");
  return parse(bytes, name);
}

PsfFont PsfFont::parse(std::span<const std::uint8_t> bytes, const std::string& name) {
  PsfFont font;
  const std::uint8_t* data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t header = 0;
  std::size_t glyph_size = 0;
  const bool psf1 = size >= 4 && data[0] == 0x36 && data[1] == 0x04;
  if (psf1) {
    const std::uint8_t mode = data[2];
    header = 4;
    font.width_ = 8;
    font.height_ = data[3];
    font.glyph_count_ = (mode & 0x01) ? 512 : 256;
    font.has_table_ = (mode & 0x06) != 0;
    glyph_size = font.height_;
    if (font.height_ == 0 || font.height_ > largest_side)
      throw RenderError(name + ": not a PSF font (glyphs " + std::to_string(font.height_) + " rows tall)");
  } else if (size >= 32 && le32(data) == 0x864AB572u) {
    header = le32(data + 8);
    const std::uint32_t count = le32(data + 16);
    const std::uint32_t char_size = le32(data + 20);
    const std::uint32_t height = le32(data + 24);
    const std::uint32_t width = le32(data + 28);
    if (header < 32 || header > size || count == 0 || count > 65536 || height == 0 || height > largest_side ||
        width == 0 || width > largest_side || char_size != (width + 7) / 8 * height)
      throw RenderError(name + ": not a PSF font (a PSF2 header with impossible sizes)");
    font.width_ = static_cast<int>(width);
    font.height_ = static_cast<int>(height);
    font.glyph_count_ = static_cast<int>(count);
    font.has_table_ = (le32(data + 12) & 0x01) != 0;
    glyph_size = char_size;
  } else {
    throw RenderError(name + ": not a PSF font");
  }
  const std::size_t bitmap_bytes = glyph_size * static_cast<std::size_t>(font.glyph_count_);
  if (size - header < bitmap_bytes) throw RenderError(name + ": the PSF font is cut short");
  font.bitmaps_.assign(data + header, data + header + bitmap_bytes);
  if (font.has_table_) font.read_unicode_table(bytes.subspan(header + bitmap_bytes), psf1);
  return font;
}

// Per glyph, the characters it shows, then a terminator; a sequence of
// combining characters (after a start mark) names no single character and
// is skipped. PSF1 spells them in 16-bit words (FFFEh starts a sequence,
// FFFFh ends the glyph), PSF2 in UTF-8 (FEh and FFh).
void PsfFont::read_unicode_table(std::span<const std::uint8_t> table, bool psf1) {
  const std::uint8_t* p = table.data();
  const std::uint8_t* end = p + table.size();
  for (int glyph = 0; glyph < glyph_count_ && p < end; ++glyph) {
    bool in_sequence = false;
    char32_t cp = 0;
    while (psf1 ? next_word(p, end, cp) && cp != 0xFFFF : p < end && *p != 0xFF) {
      if (psf1 ? cp == 0xFFFE : *p == 0xFE) {
        in_sequence = true;
        if (!psf1) ++p;
      } else if (!psf1 && !next_utf8(p, end, cp)) {
        ++p;  // a malformed byte: skipped
      } else if (!in_sequence) {
        by_code_point_.try_emplace(cp, glyph);
      }
    }
    if (!psf1 && p < end) ++p;  // the terminator
  }
}

int PsfFont::glyph_index(char32_t code_point) const {
  if (has_table_) {
    const auto found = by_code_point_.find(code_point);
    return found == by_code_point_.end() ? -1 : found->second;
  }
  for (int b = 0; b < 256 && b < glyph_count_; ++b)
    if (console::cp437_code_point(static_cast<std::uint8_t>(b)) == code_point) return b;
  return -1;
}

int PsfFont::glyph_for_cp437(std::uint8_t byte) const {
  if (!has_table_) return byte < glyph_count_ ? byte : -1;
  for (const char32_t cp :
       {console::cp437_code_point(byte), char32_t{0xFFFD}, char32_t{'?'}, char32_t{' '}}) {
    const int index = glyph_index(cp);
    if (index >= 0) return index;
  }
  return -1;
}

}  // namespace glimvora::render
