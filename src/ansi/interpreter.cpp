#include "ansi/interpreter.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

#include "ansi/byte_words.hpp"
#include "ansi/colour_codes.hpp"

namespace glimvora::ansi {

namespace {
constexpr std::uint8_t esc = 27;
constexpr std::uint8_t tab = 9;
constexpr std::uint8_t form_feed = 12;

// Bytes that Normal state writes as glyphs without looking further: all but
// ESC, TAB, FF and the controls the console acts on.
constexpr std::array<bool, 256> plain_glyphs = [] {
  std::array<bool, 256> t{};
  for (int ch = 0; ch < 256; ++ch) t[ch] = !console::is_control(static_cast<std::uint8_t>(ch));
  t[esc] = t[tab] = t[form_feed] = false;
  return t;
}();
constexpr bool plain_glyph(std::uint8_t ch) { return plain_glyphs[ch]; }
static_assert(
    [] {
      for (int ch = 0x20; ch < 256; ++ch)
        if (!plain_glyphs[ch]) return false;
      return true;
    }(),
    "the word scan below looks up only the bytes under 0x20");

constexpr bool param_char(std::uint8_t ch) { return (ch >= '0' && ch <= '9') || ch == ';'; }

using console::Attribute;
using namespace byte_words;

// Eight bytes at a time: a byte of at least 0x20 is always a plain glyph,
// so only the bytes below it are looked up. The lowest flagged byte of the
// word is exact; flags above it may be false and are checked in the table.
inline const std::uint8_t* plain_run_end(const std::uint8_t* p, const std::uint8_t* end) {
  while (end - p >= 8) {
    const std::uint64_t x = load8(p);
    std::uint64_t low = bytes_below(x, 0x20);
    while (low) {
      const int i = std::countr_zero(low) >> 3;
      if (!plain_glyph(p[i])) return p + i;
      low &= low - 1;
    }
    p += 8;
  }
  while (p < end && plain_glyph(*p)) ++p;
  return p;
}

// The quick path of colour changes: ESC [ ... m whole within the block and
// at most 64 characters long (nearly every one in real art), applied
// straight from the bytes after ESC [ with the effect set_rendition has.
//
// Art repeats the same few colour changes over and over, so a change of at
// most 16 bytes is looked up first by its bytes in a small cache of what it
// does to any attribute; only a change not met before is read code by code.

// A colour change known by its bytes (ESC [ excluded, the m included),
// zero-padded to 16; slot is where the cache keeps it.
struct RenditionKey {
  std::uint64_t low;
  std::uint64_t high;
  int length;
  std::uint8_t slot;
};
// What a change does to any attribute a: (a & keep) | add. Every key holds
// an 'm', so the entries as they start, all zero, match none.
struct CachedRendition {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  std::uint8_t keep = 0;
  std::uint8_t add = 0;
};
// What a change does depends on its bytes alone (and the build's
// arithmetic), so one cache serves every interpreter of the program's one
// thread.
template <class Arithmetic>
std::array<CachedRendition, 256> rendition_cache{};

// The bytes after ESC [ up to the first 'm' within the next 16, as a key;
// false when fewer than 16 bytes are left in the block or none of them is
// an 'm'.
inline bool rendition_key(const std::uint8_t* p, const std::uint8_t* end, RenditionKey& key) {
  if (end - p < 16) return false;
  const std::uint64_t low = load8(p);
  const std::uint64_t high = load8(p + 8);
  const std::uint64_t m_low = bytes_equal(low, 'm');
  const std::uint64_t m_high = bytes_equal(high, 'm');
  if ((m_low | m_high) == 0) return false;
  const int at = m_low ? std::countr_zero(m_low) >> 3 : 8 + (std::countr_zero(m_high) >> 3);
  key.length = at + 1;
  key.low = low_bytes(low, key.length);
  key.high = key.length > 8 ? low_bytes(high, key.length - 8) : 0;
  key.slot = static_cast<std::uint8_t>(
      ((key.low * 0x9E3779B97F4A7C15ull) ^ (key.high * 0xC2B2AE3D27D4EB4Full)) >> 56);
  return true;
}

// The change read field by field, as next_param takes them off param_text,
// and applied to `a`, with `p` moved past the m; with a key, what it does
// is kept in the cache. False when the bytes are no colour change ending
// within the look, with `a` as it was and `p` at the first byte not looked
// at: the bytes before it are parameter characters, for param_text.
template <class Arithmetic>
bool read_rendition(const std::uint8_t*& p, const std::uint8_t* end, Attribute& a, const RenditionKey* key) {
  // Beside the attribute, the change is applied to no bits and to all bits:
  // without reverse video every code keeps, clears or sets each bit, so
  // those two say what the whole change does to any attribute.
  Attribute changed = a, none = 0x00, all = 0xFF;
  bool reverses = false;
  const std::uint8_t* at = p;
  const std::uint8_t* const limit = end - p > 64 ? p + 64 : end;
  for (;;) {
    const auto rest = static_cast<std::size_t>(limit - at);
    const DigitRun field = scan_digits<Arithmetic>({reinterpret_cast<const char*>(at), rest});
    // Another command ends the field, or nothing does within the look (0).
    const std::uint8_t ending = field.taken < rest ? at[field.taken] : 0;
    if (ending != 'm' && !param_char(ending)) {
      p = at + field.taken;
      return false;
    }
    const int code = field.parameter();
    changed = colour_codes::after_code(changed, code);
    none = colour_codes::after_code(none, code);
    all = colour_codes::after_code(all, code);
    reverses = reverses || code == 7;
    at += field.taken + 1;
    if (ending == 'm') break;
    if (at < limit && *at == 'm') {  // a ';' at the end starts no field
      ++at;
      break;
    }
  }
  a = changed;
  if (key && !reverses && at - p == key->length)
    rendition_cache<Arithmetic>[key->slot] = {key->low, key->high, all, none};
  p = at;
  return true;
}

// Inline: feed meets a colour change every few bytes of art.
template <class Arithmetic>
inline bool quick_rendition(const std::uint8_t*& p, const std::uint8_t* end, Attribute& a) {
  RenditionKey key;
  if (!rendition_key(p, end, key)) return read_rendition<Arithmetic>(p, end, a, nullptr);
  const CachedRendition& cached = rendition_cache<Arithmetic>[key.slot];
  if (cached.low != key.low || cached.high != key.high) return read_rendition<Arithmetic>(p, end, a, &key);
  a = static_cast<Attribute>((a & cached.keep) | cached.add);
  p += key.length;
  return true;
}

}  // namespace

template <class Arithmetic>
void BasicInterpreter<Arithmetic>::feed(const std::uint8_t* bytes, std::size_t count) {
  const std::uint8_t* p = bytes;
  const std::uint8_t* const end = bytes + count;
  while (p < end) {
    switch (ansi_state_) {
      case AnsiState::Normal: p = normal_bytes(p, end); break;
      case AnsiState::Escape: p = escape_bytes(p, end); break;
      case AnsiState::Params: p = params_bytes(p, end); break;
    }
  }
}

// The bottom-right guard: the one write at column 80, row 25 widens the
// window by a column, so the glyph lands in the corner without a scroll and
// the cursor stops at column 81. A run of glyphs stops short of it.
template <class Arithmetic>
inline int BasicInterpreter<Arithmetic>::room_before_corner(int run) const {
  if (console_.where_y() != rows) return run;
  return std::min(run, std::max(0, columns - console_.where_x()));
}

template <class Arithmetic>
void BasicInterpreter<Arithmetic>::write_guarded(std::uint8_t ch) {
  if (console_.where_x() == columns && console_.where_y() == rows) {
    console_.set_window_max({columns, rows - 1});
    console_.write_char(ch);
    console_.set_window_max({columns - 1, rows - 1});
  } else {
    console_.write_char(ch);
  }
}

// Plain glyphs go to the console as one run, up to the wrap or the corner;
// ESC, TAB, FF and the controls the console acts on one at a time.
template <class Arithmetic>
inline const std::uint8_t* BasicInterpreter<Arithmetic>::normal_bytes(const std::uint8_t* p,
                                                                      const std::uint8_t* end) {
  const std::uint8_t ch = *p;
  if (plain_glyph(ch)) {
    const int run = static_cast<int>(plain_run_end(p + 1, end) - p);
    const int written = console_.write_glyphs(p, room_before_corner(run), end - p);
    if (written > 0) return p + written;
  }
  switch (ch) {
    case esc: return escape_bytes(p + 1, end);
    case tab:
      // To the next multiple of 8; from column 80 on that lies outside the
      // window and the cursor stays.
      console_.goto_xy((console_.where_x() / 8 + 1) * 8, console_.where_y());
      break;
    case form_feed: console_.clear_screen(); break;
    default: write_guarded(ch);  // a control, or the glyph that wraps or lands in the corner
  }
  return p + 1;
}

// "[" starts a sequence; any other byte ends the escape and is dropped.
template <class Arithmetic>
inline const std::uint8_t* BasicInterpreter<Arithmetic>::escape_bytes(const std::uint8_t* p,
                                                                      const std::uint8_t* end) {
  if (p == end) {
    ansi_state_ = AnsiState::Escape;
    return p;
  }
  if (*p != '[') {
    ansi_state_ = AnsiState::Normal;
    return p + 1;
  }
  param_text_.clear();
  return params_bytes(p + 1, end);
}

// Parameter characters are collected until the byte that ends the sequence.
// A colour change whole in the block is done at once; any other sequence
// goes on from where that look stopped, with what it passed over.
template <class Arithmetic>
inline const std::uint8_t* BasicInterpreter<Arithmetic>::params_bytes(const std::uint8_t* p,
                                                                      const std::uint8_t* end) {
  const std::uint8_t* const start = p;
  if (param_text_.empty()) {
    Attribute a = console_.attr();
    if (quick_rendition<Arithmetic>(p, end, a)) {
      console_.set_attr(a);
      ansi_state_ = AnsiState::Normal;
      return p;
    }
  }
  while (p < end && param_char(*p)) ++p;
  param_text_.append(reinterpret_cast<const char*>(start), static_cast<int>(p - start));  // dropped when full
  if (p == end) {
    ansi_state_ = AnsiState::Params;
    return p;
  }
  end_sequence(*p);
  return p + 1;
}

template <class Arithmetic>
void BasicInterpreter<Arithmetic>::reset_sequence() {
  ansi_state_ = AnsiState::Normal;
  param_text_.clear();
}

// The byte after the parameters: a command runs and ends the sequence; any
// other byte ends it and is dropped.
template <class Arithmetic>
void BasicInterpreter<Arithmetic>::end_sequence(std::uint8_t ch) {
  switch (ch) {
    case 'A': cursor_up(); break;
    case 'B': cursor_down(); break;
    case 'C': cursor_forward(); break;
    case 'D': cursor_back(); break;
    case 'H':
    case 'f': cursor_position(); break;
    case 'J': erase_display(); break;
    case 'K': erase_line(); break;
    case 'm': set_rendition(); break;
    case 's': save_cursor(); break;
    case 'u': restore_cursor(); break;
    default: reset_sequence();
  }
}

// The entry points of this file for each build's arithmetic, not the whole
// class: that would emit the state functions once more beside feed, where
// they are inline.
template void BasicInterpreter<WideArithmetic>::feed(const std::uint8_t*, std::size_t);
template void BasicInterpreter<WideArithmetic>::reset_sequence();
template void BasicInterpreter<DosArithmetic>::feed(const std::uint8_t*, std::size_t);
template void BasicInterpreter<DosArithmetic>::reset_sequence();

}  // namespace glimvora::ansi
