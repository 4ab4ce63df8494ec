#include "console/posix/glyph_table.hpp"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstring>

namespace glimvora::console::posix {

namespace {

// 0x00-0x1F: the pictures the PC text screen shows for the control bytes.
constexpr char16_t low_pictures[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// 0x80-0xFF; 0xFF (a no-break space) is shown as a plain blank.
constexpr char16_t high_half[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x0020};

Glyph glyph_of(const std::string& bytes) {
  Glyph g;
  std::memcpy(g.bytes, bytes.data(), bytes.size());
  g.length = static_cast<std::uint8_t>(bytes.size());
  return g;
}

bool is_utf8_name(std::string name) {
  std::string folded;
  for (char ch : name)
    if (ch != '-' && ch != '_') folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  return folded == "utf8";
}

// A spelling is usable only if it holds no control byte: a stateful set
// (ISO-2022 and the like) would need ESC or SO/SI, which the terminal acts on;
// and a byte of 0x80-0x9F is a C1 control (CSI, OSC, DCS) to a terminal that
// takes 8-bit controls: KOI8-R spells the glyphs of 0xF5 and 0xFD as 0x9B, 0x9D.
bool safe_spelling(const char* bytes, std::size_t length) {
  if (length == 0 || length > 6) return false;
  return std::none_of(bytes, bytes + length, [](char ch) {
    const auto b = static_cast<unsigned char>(ch);
    return b < 0x20 || b == 0x7F || (b >= 0x80 && b <= 0x9F);
  });
}

}  // namespace

char32_t cp437_code_point(std::uint8_t byte) {
  if (byte < 0x20) return low_pictures[byte];
  if (byte == 0x7F) return 0x2302;
  if (byte < 0x80) return byte;
  return high_half[byte - 0x80];
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

GlyphTable utf8_glyphs() {
  GlyphTable table;
  for (int b = 0; b < 256; ++b) {
    std::string s;
    append_utf8(s, cp437_code_point(static_cast<std::uint8_t>(b)));
    table[b] = glyph_of(s);
  }
  return table;
}

GlyphTable glyphs_for_charset(const std::string& codeset) {
  if (is_utf8_name(codeset)) return utf8_glyphs();
  GlyphTable table;
  const Glyph unknown = glyph_of("?");
  table.fill(unknown);
  for (int b = 0x20; b < 0x7F; ++b) table[b] = glyph_of(std::string(1, static_cast<char>(b)));
  table[0] = table[0xFF] = table[' '];

  iconv_t cd = iconv_open(codeset.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return table;
  for (int b = 0; b < 256; ++b) {
    std::string in;
    append_utf8(in, cp437_code_point(static_cast<std::uint8_t>(b)));
    char out[16];
    char* in_ptr = in.data();
    std::size_t in_left = in.size();
    char* out_ptr = out;
    std::size_t out_left = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const std::size_t converted = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    // Back to the initial shift state: a set that needs that is refused below.
    const std::size_t finished = iconv(cd, nullptr, nullptr, &out_ptr, &out_left);
    const auto length = static_cast<std::size_t>(out_ptr - out);
    const bool ok = converted != static_cast<std::size_t>(-1) && converted == 0 &&
                    finished != static_cast<std::size_t>(-1) && in_left == 0;
    if (ok && safe_spelling(out, length)) table[b] = glyph_of(std::string(out, length));
    else table[b] = unknown;
  }
  iconv_close(cd);
  return table;
}

std::string locale_codeset() {
  // Read the environment's LC_CTYPE without leaving the program in it.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current ? current : "C";
  std::string codeset = "ANSI_X3.4-1968";
  if (std::setlocale(LC_CTYPE, "")) {
    if (const char* name = nl_langinfo(CODESET)) codeset = name;
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return codeset;
}

}  // namespace glimvora::console::posix
