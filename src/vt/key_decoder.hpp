#pragma once
#include <cstdint>
#include <deque>

namespace glimvora::vt {

// Turns the bytes a terminal sends for keys into the keys a PC keyboard
// gives: a character as itself (Enter 13, Backspace 8), a key without a
// character as 0 followed by its scan code. Escape sequences in CSI and SS3
// form are decoded with or without modifiers; a sequence it does not know
// is swallowed whole, and so are the terminal's answers to the questions
// the program asks at start: a cursor position report (ESC [ r ; c R) and
// the primary device attributes (ESC [ ? ... c), both noted for whoever
// asked for them.
//
// Pure: bytes in, keys out; the caller says when input paused.
class KeyDecoder {
 public:
  void feed(std::uint8_t byte);
  // No byte came for a short while: a lone Esc is the Esc key (27); a
  // sequence cut short is dropped.
  void pause();
  // In the middle of a sequence: a pause means something.
  bool in_sequence() const { return state_ != State::Ground; }

  bool has_key() const { return !keys_.empty(); }
  int take_key();

  // The last cursor position report seen since asked, 1-based.
  bool take_cursor_report(int& row, int& column);
  // Whether the primary device attributes came since asked. A terminal
  // answers in order, so after them no earlier answer is still on its way.
  bool take_device_attributes();

 private:
  enum class State : std::uint8_t { Ground, Escape, Csi, Ss3, LinuxFunction };
  static constexpr int max_params = 16;

  void ground(std::uint8_t byte);
  void sequence(std::uint8_t byte);
  void finish_csi(std::uint8_t final_byte);
  void finish_ss3(std::uint8_t final_byte);
  void scan_code(int code);
  // The numeric parameters collected: how many, and the first two.
  int params(int& first, int& second) const;

  State state_ = State::Ground;
  char params_[max_params] = {};
  int param_length_ = 0;
  bool odd_ = false;         // a byte no key uses: private marker, intermediate, overflow
  std::uint8_t marker_ = 0;  // a private marker (< = > ?) right after the CSI
  bool intermediate_ = false;
  std::deque<int> keys_;
  bool have_report_ = false;
  int report_row_ = 0;
  int report_column_ = 0;
  bool have_attributes_ = false;
};

}  // namespace glimvora::vt
