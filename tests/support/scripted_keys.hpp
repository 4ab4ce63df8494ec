#pragma once
#include <deque>

#include "console/key_source.hpp"

namespace glimvora::testing {

// Hands out the keys it was given, then reports that the keyboard has ended.
// A repaint_due among them is a resize during the wait: the screen must be
// shown again before the next key.
class ScriptedKeys final : public console::KeySource {
 public:
  ScriptedKeys() = default;
  ScriptedKeys(std::initializer_list<int> keys) : keys_(keys) {}
  int read_key() override {
    ++reads;
    if (keys_.empty()) return no_keyboard;
    const int k = keys_.front();
    keys_.pop_front();
    if (k == repaint_due) repaint_asked = true;
    return k;
  }
  bool take_repaint() override {
    const bool due = repaint_asked;
    repaint_asked = false;
    return due;
  }
  int reads = 0;
  bool repaint_asked = false;  // set it for a resize while no key is awaited

 private:
  std::deque<int> keys_;
};

}  // namespace glimvora::testing
