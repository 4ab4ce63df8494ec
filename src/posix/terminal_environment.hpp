#pragma once
#include <string>

#include "vt/colour_table.hpp"
#include "vt/glyph_table.hpp"

namespace glimvora::posix {

// What the user's environment says of the terminal: its character set and
// the colours it takes.

// Every byte in the named character set (as iconv knows it), "?" where the
// set has no such character or would need control bytes to spell it. Names
// of UTF-8 give utf8_glyphs(); a set iconv does not know gives "?" beyond
// printable ASCII.
vt::GlyphTable glyphs_for_charset(const std::string& codeset);

// The character set of the user's locale (LC_CTYPE from the environment); a
// locale that is not installed but names UTF-8 gives "UTF-8".
std::string locale_codeset();

// COLORTERM and TERM, read by vt::colour_mode_for.
vt::ColourMode colour_mode_from_environment();

}  // namespace glimvora::posix
