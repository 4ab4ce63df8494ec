#pragma once
#include <deque>

#include "console/key_source.hpp"

namespace glimvora::testing {

// Hands out the keys it was given, then reports that the keyboard has ended.
class ScriptedKeys final : public console::KeySource {
 public:
  ScriptedKeys() = default;
  ScriptedKeys(std::initializer_list<int> keys) : keys_(keys) {}
  int read_key() override {
    ++reads;
    if (keys_.empty()) return no_keyboard;
    const int k = keys_.front();
    keys_.pop_front();
    return k;
  }
  int reads = 0;

 private:
  std::deque<int> keys_;
};

}  // namespace glimvora::testing
