#include "front/printable_name.hpp"

#include <cstdint>

namespace glimvora::front {

namespace {

// Past the end: 0, which no sequence takes as a continuation.
std::uint8_t byte_at(std::string_view text, std::size_t at) {
  return at < text.size() ? static_cast<std::uint8_t>(text[at]) : 0;
}

// The length of the well-formed UTF-8 sequence of two or more bytes at `at`,
// or 0. The second byte's range depends on the first: it rules out overlong
// forms (after E0 and F0), surrogates (after ED) and code points beyond
// U+10FFFF (after F4).
std::size_t sequence_length(std::string_view text, std::size_t at) {
  const std::uint8_t lead = byte_at(text, at);
  const auto in = [&](std::size_t offset, std::uint8_t low, std::uint8_t high) {
    const std::uint8_t b = byte_at(text, at + offset);
    return b >= low && b <= high;
  };
  if (lead >= 0xC2 && lead <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const std::uint8_t low = lead == 0xE0 ? 0xA0 : 0x80;
    const std::uint8_t high = lead == 0xED ? 0x9F : 0xBF;
    return in(1, low, high) && in(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const std::uint8_t low = lead == 0xF0 ? 0x90 : 0x80;
    const std::uint8_t high = lead == 0xF4 ? 0x8F : 0xBF;
    return in(1, low, high) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

}  // namespace

void write_printable_name(ErrorLine& line, std::string_view name, bool utf8) {
  // The bytes from `kept` on stay as they are; they go on whole before a mark.
  std::size_t kept = 0;
  const auto write_kept = [&](std::size_t end) {
    if (end > kept) line.write(std::string_view(name.data() + kept, end - kept));
  };
  const auto mark = [&](std::size_t at, std::size_t length) {
    write_kept(at);
    line.write(std::string_view("?", 1));
    kept = at + length;
  };
  for (std::size_t i = 0; i < name.size();) {
    const std::uint8_t b = byte_at(name, i);
    std::size_t length = 1;
    bool stays;
    if (b < 0x80 || !utf8) {
      stays = !(b < 0x20 || b == 0x7F || (b >= 0x80 && b <= 0x9F));
    } else if ((length = sequence_length(name, i)) == 0) {
      length = 1;  // this byte is marked; the next one is looked at afresh
      stays = false;
    } else {
      stays = !(b == 0xC2 && byte_at(name, i + 1) <= 0x9F);  // U+0080-U+009F: one mark
    }
    if (!stays) mark(i, length);
    i += length;
  }
  write_kept(name.size());
}

}  // namespace glimvora::front
