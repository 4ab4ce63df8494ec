#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace glimvora::render {

// The SAUCE record art files end with: 128 bytes starting "SAUCE00", after
// an optional block of comment lines ("COMNT", then 64 bytes a line). Texts
// are code page 437 bytes with the trailing blanks and NULs removed.
struct Sauce {
  std::string title;
  std::string author;
  std::string group;
  std::string date;  // CCYYMMDD, or empty when the record leaves it blank
  std::uint32_t file_size = 0;
  std::uint8_t data_type = 0;
  std::uint8_t file_type = 0;
  std::uint16_t type_info[4] = {};
  std::uint8_t flags = 0;
  std::string font;  // TInfoS: the font the art was drawn for
  std::vector<std::string> comments;
  std::uint64_t block_start = 0;  // where the comments (or the record) begin in the file

  // Character art (ANSi and the like) and binary text keep their width and
  // height in the first two type fields and the iCE flag in bit 0 of flags.
  bool is_text_art() const { return data_type == 1 || data_type == 5; }
  bool ice_colours() const { return is_text_art() && (flags & 0x01) != 0; }
  int width() const { return is_text_art() ? type_info[0] : 0; }
  int height() const { return is_text_art() ? type_info[1] : 0; }
};

inline constexpr std::size_t sauce_record_size = 128;
// The most a SAUCE block can take: the record and 255 comment lines.
inline constexpr std::size_t sauce_block_limit = sauce_record_size + 5 + 255 * 64;

// What the end of a file holds: a SAUCE record, or none; and why a record
// that seems to be there was not taken (empty when there is no such doubt).
struct SauceLookup {
  std::optional<Sauce> sauce;
  std::string problem;
};

// `tail` is the last bytes of a file of `file_size` bytes: all of it, or at
// least its last sauce_block_limit bytes.
SauceLookup find_sauce(std::span<const std::uint8_t> tail, std::uint64_t file_size);

// Code page 437 text in UTF-8: no control character comes of it, as the
// control bytes are the PC's pictures.
std::string utf8_of_cp437(const std::string& text);

// The record as --info prints it: "name: value" lines, texts in UTF-8.
std::string describe(const Sauce& sauce);

}  // namespace glimvora::render
