#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "ansi/byte_words.hpp"
#include "ansi/param_text.hpp"
#include "console/console.hpp"

namespace glimvora::ansi {

enum class AnsiState : std::uint8_t { Normal = 0, Escape = 1, Params = 2 };

// Maps the ANSI colour index 0-7 (black, red, green, yellow, blue, magenta,
// cyan, white) to the PC palette's colour number.
inline constexpr std::uint8_t ansi_colour_map[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The byte-at-a-time ANSI interpreter: ESC [ parameters command, drawn on a
// console. One object lives for the whole run; nothing is allocated per byte.
class Interpreter {
 public:
  // The text screen's fixed size: the limits of the cursor commands and the
  // place of the bottom-right guard, whatever the window.
  static constexpr int columns = 80;
  static constexpr int rows = 25;

  explicit Interpreter(console::Console& console) : console_(console) {}

  // Each byte in order, as the one below does it; runs of plain glyphs and
  // colour changes whole in the block take quick paths.
  void feed(const std::uint8_t* bytes, std::size_t count);
  void feed_char(std::uint8_t ch) { feed(&ch, 1); }

  AnsiState ansi_state() const { return ansi_state_; }
  const ParamText& param_text() const { return param_text_; }
  std::uint8_t saved_column() const { return saved_column_; }
  std::uint8_t saved_row() const { return saved_row_; }

 private:
  // One function per state: each takes bytes from `p` on (a run where it
  // can, none when p is end), hands on to the next state's function where
  // the state changes within the run, and returns where it stopped.
  const std::uint8_t* normal_bytes(const std::uint8_t* p, const std::uint8_t* end);
  const std::uint8_t* escape_bytes(const std::uint8_t* p, const std::uint8_t* end);
  const std::uint8_t* params_bytes(const std::uint8_t* p, const std::uint8_t* end);

  int room_before_corner(int run) const;
  void write_guarded(std::uint8_t ch);
  void end_sequence(std::uint8_t ch);
  void reset_sequence();

  void cursor_position();
  void cursor_up();
  void cursor_down();
  void cursor_forward();
  void cursor_back();
  void erase_display();
  void erase_line();
  void save_cursor();
  void restore_cursor();

  void set_rendition();
  void apply_rendition(int code);
  bool quick_rendition(const std::uint8_t*& p, const std::uint8_t* end);

  // A colour change known by its bytes (ESC [ excluded, the m included),
  // zero-padded to 16; slot is where the cache keeps it.
  struct RenditionKey {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    int length = 0;
    std::uint8_t slot = 0;
  };
  // What a change does to any attribute a: (a & keep) | add. Every key
  // holds an 'm', so the zeroed entries match none.
  struct RenditionCacheEntry {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::uint8_t keep = 0xFF;
    std::uint8_t add = 0;
  };
  bool read_rendition(const std::uint8_t*& p, const std::uint8_t* end, const RenditionKey* key);
  static bool rendition_key(const std::uint8_t* p, const std::uint8_t* end, RenditionKey& key);

  console::Console& console_;
  AnsiState ansi_state_ = AnsiState::Normal;
  ParamText param_text_;
  std::uint8_t saved_column_ = 0;
  std::uint8_t saved_row_ = 0;
  std::array<RenditionCacheEntry, 256> rendition_cache_{};
};

// The bytes after ESC [ up to the first 'm' within the next 16, as a key
// of the cache of colour changes; false when fewer than 16 bytes are left
// in the block or none of them is an 'm'.
inline bool Interpreter::rendition_key(const std::uint8_t* p, const std::uint8_t* end, RenditionKey& key) {
  if (end - p < 16) return false;
  using namespace byte_words;
  const std::uint64_t low = load8(p);
  const std::uint64_t high = load8(p + 8);
  const std::uint64_t m_low = bytes_equal(low, 'm');
  const std::uint64_t m_high = bytes_equal(high, 'm');
  if ((m_low | m_high) == 0) return false;
  const int at = m_low ? std::countr_zero(m_low) >> 3 : 8 + (std::countr_zero(m_high) >> 3);
  key.length = at + 1;
  key.low = low_bytes(low, key.length);
  key.high = key.length > 8 ? low_bytes(high, key.length - 8) : 0;
  key.slot = static_cast<std::uint8_t>(((key.low * 0x9E3779B97F4A7C15ull) ^ (key.high * 0xC2B2AE3D27D4EB4Full)) >> 56);
  return true;
}

// ESC [ ... m whole within the block, with fields of at most four digits
// and at most 64 characters in all (nearly every one in real art): applied
// straight from the bytes after ESC [, with the effect set_rendition would
// have, and `p` moved past the m. Anything else gives false with the
// attribute as it was and `p` at the first byte not looked at; the bytes
// before it are parameter characters, for param_text.
//
// Art repeats the same few colour changes over and over, so a change of at
// most 16 bytes is looked up first by its bytes in a small cache of what it
// does to the attribute; only a change not met before is read code by code.
// Inline: feed meets a colour change every few bytes of art.
inline bool Interpreter::quick_rendition(const std::uint8_t*& p, const std::uint8_t* end) {
  RenditionKey key;
  if (!rendition_key(p, end, key)) return read_rendition(p, end, nullptr);
  const RenditionCacheEntry& entry = rendition_cache_[key.slot];
  if (entry.low != key.low || entry.high != key.high) return read_rendition(p, end, &key);
  console_.set_attr(static_cast<console::Attribute>((console_.attr() & entry.keep) | entry.add));
  p += key.length;
  return true;
}

}  // namespace glimvora::ansi
