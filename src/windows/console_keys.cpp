/*
 * Turns console input records into key codes, handed out one at a time. read_key() first gives
 * what is left in pending_, then replays it repeats_ times, and only then waits for another
 * record.
 */
#include "windows/console_keys.hpp"

namespace glimvora::windows {

int ConsoleKeys::read_key() {
  for (;;) {
    if (next_ < pending_.count) return pending_.codes[next_++];
    if (repeats_ > 0) {
      --repeats_;
      next_ = 0;
      continue;
    }
    if (input_ == nullptr || input_ == INVALID_HANDLE_VALUE) return no_keyboard;
    INPUT_RECORD record;
    DWORD count = 0;
    if (!ReadConsoleInputA(input_, &record, 1, &count)) return no_keyboard;
    if (count == 0) continue;
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      resized_ = true;
      return repaint_due;
    } else if (record.EventType == KEY_EVENT) {
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      pending_ = key_codes(KeyPress{.down = key.bKeyDown != FALSE,
                                    .character = static_cast<std::uint8_t>(key.uChar.AsciiChar),
                                    .virtual_key = key.wVirtualKeyCode,
                                    .scan_code = static_cast<std::uint8_t>(key.wVirtualScanCode)});
      next_ = 0;
      // The first press comes from pending_ itself, so a repeat count of 3 leaves 2 replays, and a
      // count of 0 still gives the key once.
      repeats_ = key.wRepeatCount > 0 ? key.wRepeatCount - 1 : 0;
    }
  }
}

// Asking clears the flag, so several resizes before the call count as one.
bool ConsoleKeys::take_repaint() {
  const bool due = resized_;
  resized_ = false;
  return due;
}

}  // namespace glimvora::windows
