#pragma once
#include <windows.h>

#include "console/key_source.hpp"
#include "windows/key_translation.hpp"

namespace glimvora::windows {

// Keys from the console's input buffer. Keys pressed while the picture was
// being shown wait there and are read in order; nothing reads them as text,
// so nothing is echoed. Ctrl-C and Ctrl-Break never arrive here: the system
// ends the process on them. A change of the buffer's size, read among the
// keys, ends the wait with repaint_due: the console repaints and waits again.
class ConsoleKeys final : public console::KeySource {
 public:
  explicit ConsoleKeys(HANDLE input) : input_(input) {}

  int read_key() override;
  bool take_repaint() override;

 private:
  HANDLE input_;  // null or invalid: no keyboard
  bool resized_ = false;
  KeyCodes pending_;
  int next_ = 0;     // next of pending_.codes to give
  int repeats_ = 0;  // further times pending_ is given
};

}  // namespace glimvora::windows
