#include "vt/key_decoder.hpp"

#include "console/scan_codes.hpp"

namespace glimvora::vt {

using namespace console;  // the scan codes

namespace {
constexpr std::uint8_t esc = 27;

// The scan code of a final byte shared by the CSI and SS3 forms; 0 if none.
int common_final(std::uint8_t final_byte) {
  switch (final_byte) {
    case 'A': return key_up;
    case 'B': return key_down;
    case 'C': return key_right;
    case 'D': return key_left;
    case 'H': return key_home;
    case 'F': return key_end;
    case 'P': return key_f1;
    case 'Q': return key_f1 + 1;
    case 'S': return key_f1 + 3;
    default: return 0;
  }
}

// The scan code of CSI n ~ (vt220 and xterm numbering); 0 if none.
int tilde_key(int n) {
  switch (n) {
    case 1:
    case 7: return key_home;
    case 2: return key_insert;
    case 3: return key_delete;
    case 4:
    case 8: return key_end;
    case 5: return key_page_up;
    case 6: return key_page_down;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return key_f1 + (n - 11);  // F1-F5
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return key_f1 + 5 + (n - 17);  // F6-F10
    case 23: return key_f11;
    case 24: return key_f12;
    default: return 0;
  }
}
}  // namespace

int KeyDecoder::take_key() {
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

bool KeyDecoder::take_cursor_report(int& row, int& column) {
  if (!have_report_) return false;
  have_report_ = false;
  row = report_row_;
  column = report_column_;
  return true;
}

bool KeyDecoder::take_device_attributes() {
  const bool seen = have_attributes_;
  have_attributes_ = false;
  return seen;
}

void KeyDecoder::scan_code(int code) {
  keys_.push_back(0);
  keys_.push_back(code);
}

void KeyDecoder::feed(std::uint8_t byte) {
  if (state_ == State::Ground) {
    ground(byte);
  } else {
    sequence(byte);
  }
}

void KeyDecoder::ground(std::uint8_t byte) {
  if (byte == esc) {
    state_ = State::Escape;
  } else if (byte == 0x7F) {
    keys_.push_back(8);  // Backspace, as the PC keyboard gives it
  } else {
    keys_.push_back(byte);
  }
}

void KeyDecoder::sequence(std::uint8_t byte) {
  switch (state_) {
    case State::Ground: break;
    case State::Escape:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::Csi : State::Ss3;
        param_length_ = 0;
        odd_ = false;
        marker_ = 0;
        intermediate_ = false;
      } else if (byte == esc) {
        keys_.push_back(27);  // the first Esc stood alone
      } else {
        // Esc then a key (as Alt sends it): both keys.
        keys_.push_back(27);
        state_ = State::Ground;
        ground(byte);
      }
      break;
    case State::Csi:
    case State::Ss3:
      if (state_ == State::Csi && param_length_ == 0 && !odd_ && byte == '[') {
        state_ = State::LinuxFunction;  // ESC [ [ A-E: F1-F5 on the Linux console
      } else if (byte >= 0x30 && byte <= 0x3F) {
        if (param_length_ < max_params && ((byte >= '0' && byte <= '9') || byte == ';')) {
          params_[param_length_++] = static_cast<char>(byte);
        } else {
          if (byte >= 0x3C && param_length_ == 0 && !odd_) marker_ = byte;
          odd_ = true;
        }
      } else if (byte >= 0x20 && byte <= 0x2F) {
        odd_ = intermediate_ = true;
      } else if (byte >= 0x40 && byte <= 0x7E) {
        const State form = state_;
        state_ = State::Ground;
        if (form == State::Csi && marker_ == '?' && !intermediate_ && byte == 'c') {
          have_attributes_ = true;  // however many attributes it lists
        } else if (!odd_) {
          form == State::Csi ? finish_csi(byte) : finish_ss3(byte);
        }
      } else {
        // Not part of any sequence: what came so far is dropped, this byte
        // starts afresh.
        state_ = State::Ground;
        ground(byte);
      }
      break;
    case State::LinuxFunction:
      state_ = State::Ground;
      if (byte >= 'A' && byte <= 'E') scan_code(key_f1 + (byte - 'A'));
      break;
  }
}

int KeyDecoder::params(int& first, int& second) const {
  int count = 0;
  int values[2] = {0, 0};
  bool any = false;
  for (int i = 0; i < param_length_; ++i) {
    if (params_[i] == ';') {
      ++count;
      continue;
    }
    any = true;
    // Large numbers mean nothing here; they only must not overflow.
    if (count < 2 && values[count] < 100000) values[count] = values[count] * 10 + (params_[i] - '0');
  }
  first = values[0];
  second = values[1];
  return (any || param_length_ > 0) ? count + 1 : 0;
}

void KeyDecoder::finish_csi(std::uint8_t final_byte) {
  int first = 0, second = 0;
  const int count = params(first, second);
  if (final_byte == 'R') {
    // A cursor position report; without both numbers, F3 with modifiers
    // of some terminals: nothing to keep either way.
    if (count == 2 && first > 0 && second > 0) {
      have_report_ = true;
      report_row_ = first;
      report_column_ = second;
    }
    return;
  }
  if (final_byte == '~') {
    if (const int code = tilde_key(first)) scan_code(code);
    return;
  }
  if (final_byte == 'Z') {
    scan_code(key_back_tab);
    return;
  }
  if (const int code = common_final(final_byte)) scan_code(code);
}

void KeyDecoder::finish_ss3(std::uint8_t final_byte) {
  if (final_byte == 'M') {
    keys_.push_back(13);  // Enter on the keypad
  } else if (final_byte == 'R') {
    scan_code(key_f1 + 2);
  } else if (const int code = common_final(final_byte)) {
    scan_code(code);
  }
}

void KeyDecoder::pause() {
  if (state_ == State::Escape) keys_.push_back(27);
  state_ = State::Ground;
}

}  // namespace glimvora::vt
