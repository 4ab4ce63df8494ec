#include "posix/terminal_environment.hpp"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "console/cp437.hpp"

namespace glimvora::posix {

using console::cp437_code_point;
using vt::append_utf8;
using vt::Glyph;
using vt::glyph_of;
using vt::GlyphTable;

namespace {

bool is_utf8_name(std::string name) {
  std::string folded;
  for (char ch : name)
    if (ch != '-' && ch != '_')
      folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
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

// The locale the environment names for LC_CTYPE: the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty.
std::string environment_locale() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return "";
}

// language_territory.codeset@modifier with a codeset of UTF-8.
bool names_utf8(const std::string& locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string::npos) return false;
  return is_utf8_name(locale.substr(dot + 1, locale.find('@', dot) - dot - 1));
}

}  // namespace

GlyphTable glyphs_for_charset(const std::string& codeset) {
  if (is_utf8_name(codeset)) return vt::utf8_glyphs();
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
    if (ok && safe_spelling(out, length))
      table[b] = glyph_of(std::string(out, length));
    else
      table[b] = unknown;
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
  } else if (names_utf8(environment_locale())) {
    // A locale that is not installed here still says what the terminal
    // takes, when its name says UTF-8 plainly.
    codeset = "UTF-8";
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return codeset;
}

vt::ColourMode colour_mode_from_environment() {
  return vt::colour_mode_for(std::getenv("COLORTERM"), std::getenv("TERM"));
}

}  // namespace glimvora::posix
