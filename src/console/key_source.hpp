#pragma once

namespace glimvora::console {

// Where keys come from. A key that produces a character gives that
// character (Enter gives 13); a key that produces none gives 0 and then a
// PC scan code on the next call.
class KeySource {
 public:
  static constexpr int no_keyboard = -1;

  virtual ~KeySource() = default;

  // Blocks until a key is available. Returns 0..255, or no_keyboard when
  // there is no keyboard or it has ended (end of file, an error).
  virtual int read_key() = 0;
};

// No keyboard at all: every read says so at once. For runs that never wait
// for a key (benchmarks, checks) and for a platform without one.
class NoKeys final : public KeySource {
 public:
  int read_key() override { return no_keyboard; }
};

}  // namespace glimvora::console
