#pragma once
#include <cstddef>
#include <cstdint>

#include "ansi/arithmetic.hpp"
#include "ansi/param_text.hpp"
#include "console/console.hpp"

namespace glimvora::ansi {

enum class AnsiState : std::uint8_t { Normal = 0, Escape = 1, Params = 2 };

// The byte-at-a-time ANSI interpreter: ESC [ parameters command, drawn on a
// console. One object lives for the whole run; nothing is allocated per byte.
// `Arithmetic` is the build's (arithmetic.hpp).
template <class Arithmetic>
class BasicInterpreter {
 public:
  // The text screen's fixed size: the limits of the cursor commands and the
  // place of the bottom-right guard, whatever the window.
  static constexpr int columns = 80;
  static constexpr int rows = 25;

  explicit BasicInterpreter(console::Console& console) : console_(console) {}

  // The bytes in order, each with the same effect as alone; runs of plain
  // glyphs and colour changes whole in the block take quick paths.
  void feed(const std::uint8_t* bytes, std::size_t count);
  void feed_char(std::uint8_t ch) { feed(&ch, 1); }

  AnsiState ansi_state() const { return ansi_state_; }
  const ParamText& param_text() const { return param_text_; }
  std::uint8_t saved_column() const { return saved_column_; }
  std::uint8_t saved_row() const { return saved_row_; }

 private:
  // One function per state: each takes bytes from `p` on (a run where it
  // can), hands on to the next state's function where the state changes,
  // and returns where it stopped, with ansi_state_ the state there. Normal
  // takes at least one byte; the others may be handed none.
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

  console::Console& console_;
  AnsiState ansi_state_ = AnsiState::Normal;
  ParamText param_text_;
  std::uint8_t saved_column_ = 0;
  std::uint8_t saved_row_ = 0;
};

// The build's interpreter. Both arithmetics are built in, so that the tests
// run both.
using Interpreter = BasicInterpreter<BuildArithmetic>;

}  // namespace glimvora::ansi
