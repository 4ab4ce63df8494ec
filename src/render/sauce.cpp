/*
 * Finds and checks the SAUCE record at the end of a file, and prints it as text. find_sauce()
 * looks at the last 128 bytes, decodes the fixed fields, then steps back over the comment block if
 * the record counts any comments. A record is handed over after all checks have passed; a doubtful
 * one leaves just a problem text. Fields stay in code page 437 until describe() converts them to
 * UTF-8.
 */
#include "render/sauce.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "console/cp437.hpp"
#include "vt/glyph_table.hpp"

namespace glimvora::render {

namespace {

constexpr std::string_view record_id = "SAUCE00";
constexpr std::string_view comment_id = "COMNT";
constexpr std::size_t comment_line = 64;

// Trims from the end only, so blanks inside a text survive; a field of nothing but blanks or NULs
// becomes an empty string.
std::string field(const std::uint8_t* p, std::size_t size) {
  std::size_t n = size;
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == 0)) --n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

// Low byte first: 0x50 0x00 is 80.
std::uint16_t word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// The caller must make sure that text.size() bytes can be read at p.
bool starts_with(const std::uint8_t* p, std::string_view text) {
  return std::memcmp(p, text.data(), text.size()) == 0;
}

// Eight digits of a plausible date, or blank.
bool date_is_sound(const std::string& date) {
  if (date.empty()) return true;
  // The length is tested first, so the fixed indexes below stay inside the string.
  if (date.size() != 8 || !std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const int month = (date[4] - '0') * 10 + (date[5] - '0');
  const int day = (date[6] - '0') * 10 + (date[7] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

}  // namespace

std::string utf8_of_cp437(const std::string& text) {
  std::string out;
  // Unsigned, so that bytes from 0x80 up do not turn into negative codes.
  for (unsigned char b : text) vt::append_utf8(out, console::cp437_code_point(b));
  return out;
}

SauceLookup find_sauce(std::span<const std::uint8_t> tail, std::uint64_t file_size) {
  SauceLookup found;
  // This test also keeps the subtraction below from pointing before the start of the tail.
  if (tail.size() < sauce_record_size) {
    // Too short for a record; a record's start here is one cut short.
    const auto at = std::search(tail.begin(), tail.end(), record_id.begin(), record_id.end());
    if (at != tail.end()) found.problem = "the SAUCE record is cut short";
    return found;
  }
  const std::uint8_t* r = tail.data() + tail.size() - sauce_record_size;
  if (!starts_with(r, "SAUCE")) {
    // A record that lost its last 10 bytes starts 118 bytes from the end, which is at r + 10, so
    // the search covers this window.
    const auto at = std::search(r, r + sauce_record_size, record_id.begin(), record_id.end());
    if (at != r + sauce_record_size) found.problem = "the SAUCE record is cut short";
    return found;
  }
  if (!starts_with(r, record_id)) {
    found.problem = "the SAUCE record has an unknown version";
    return found;
  }

  Sauce s;
  s.title = field(r + 7, 35);
  s.author = field(r + 42, 20);
  s.group = field(r + 62, 20);
  s.date = field(r + 82, 8);
  // The top byte is widened before its shift, since 128 or more shifted by 24 would not fit an
  // int.
  s.file_size =
      static_cast<std::uint32_t>(r[90] | r[91] << 8 | r[92] << 16 | static_cast<std::uint32_t>(r[93]) << 24);
  s.data_type = r[94];
  s.file_type = r[95];
  for (std::size_t i = 0; i < 4; ++i) s.type_info[i] = word(r + 96 + 2 * i);
  const int comment_count = r[104];
  s.flags = r[105];
  s.font = field(r + 106, 22);

  if (!date_is_sound(s.date)) {
    found.problem = "the SAUCE record has a bad date";
    return found;
  }
  if (s.data_type > 8) {
    found.problem = "the SAUCE record has an unknown data type " + std::to_string(s.data_type);
    return found;
  }
  // Provisional: the comment block, if there is one, is subtracted further down.
  s.block_start = file_size - sauce_record_size;
  if (comment_count > 0) {
    const std::uint64_t block = comment_id.size() + comment_count * comment_line;
    // The block must fit both in the file ahead of the record and in the part of it held in tail,
    // or the pointer below would leave the buffer. Three comments need 5 + 3 * 64 = 197 bytes.
    if (block > s.block_start || block > tail.size() - sauce_record_size) {
      found.problem =
          "the SAUCE comment count (" + std::to_string(comment_count) + ") points outside the file";
      return found;
    }
    const std::uint8_t* c = r - block;
    if (!starts_with(c, comment_id)) {
      found.problem =
          "the SAUCE comment count (" + std::to_string(comment_count) + ") does not lead to a comment block";
      return found;
    }
    for (int i = 0; i < comment_count; ++i)
      s.comments.push_back(field(c + comment_id.size() + i * comment_line, comment_line));
    // In a file of 1000 bytes with three comments, 872 becomes 675.
    s.block_start -= block;
  }
  found.sauce = std::move(s);
  return found;
}

std::string describe(const Sauce& s) {
  std::string out;
  auto line = [&](std::string_view name, const std::string& value) {
    out.append(name).append(": ").append(value).append("\n");
  };
  line("title", utf8_of_cp437(s.title));
  line("author", utf8_of_cp437(s.author));
  line("group", utf8_of_cp437(s.group));
  // The cuts rely on a date of eight digits or none, as find_sauce() ensures: "19960214" prints as
  // 1996-02-14.
  line("date",
       s.date.empty() ? "" : s.date.substr(0, 4) + "-" + s.date.substr(4, 2) + "-" + s.date.substr(6, 2));
  line("data type", std::to_string(s.data_type));
  line("file type", std::to_string(s.file_type));
  line("width", std::to_string(s.width()));
  line("height", std::to_string(s.height()));
  line("flags", std::to_string(s.flags));
  line("ice colours", s.ice_colours() ? "yes" : "no");
  line("font", utf8_of_cp437(s.font));
  line("comments", std::to_string(s.comments.size()));
  for (const std::string& c : s.comments) line("comment", utf8_of_cp437(c));
  return out;
}

}  // namespace glimvora::render
