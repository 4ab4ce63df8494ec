#pragma once
#include <windows.h>

#include <functional>

#include "console/key_source.hpp"
#include "windows/key_translation.hpp"

namespace glimvora::windows {

// Keys from the console's input buffer. Keys pressed while the picture was
// being shown wait there and are read in order; nothing reads them as text,
// so nothing is echoed. Ctrl-C and Ctrl-Break never arrive here: the system
// ends the process on them. A change of the buffer's size calls `resized`,
// which repaints, and the wait goes on.
class ConsoleKeys final : public console::KeySource {
 public:
  ConsoleKeys(HANDLE input, std::function<void()> resized) : input_(input), resized_(std::move(resized)) {}

  int read_key() override;

 private:
  HANDLE input_;  // null or invalid: no keyboard
  std::function<void()> resized_;
  KeyCodes pending_;
  int next_ = 0;     // next of pending_.codes to give
  int repeats_ = 0;  // further times pending_ is given
};

}  // namespace glimvora::windows
