#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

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
  explicit Interpreter(console::Console& console) : console_(console) {}

  void feed_char(std::uint8_t ch);
  // The same as feed_char for each byte in order, with a fast path for
  // runs of plain glyphs.
  void feed(const std::uint8_t* bytes, std::size_t count);

  AnsiState ansi_state() const { return ansi_state_; }
  const ParamText& param_text() const { return param_text_; }
  std::uint8_t saved_column() const { return saved_column_; }
  std::uint8_t saved_row() const { return saved_row_; }

 private:
  void write_guarded(std::uint8_t ch);
  void sequence_char(std::uint8_t ch);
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

}  // namespace glimvora::ansi
