#pragma once

namespace glimvora::console {

// Where keys come from. A key that produces a character gives that
// character (Enter gives 13); a key that produces none gives 0 and then a
// PC scan code on the next call.
//
// The key source also tells the console when the screen must be shown
// again (a resize, a resume after a suspension): those arrive where the
// keys do. The console asks take_repaint() before each update of its
// display, and a wait for a key that such news ends returns repaint_due,
// after which the console repaints and waits again.
class KeySource {
 public:
  static constexpr int no_keyboard = -1;
  static constexpr int repaint_due = -2;

  virtual ~KeySource() = default;

  // Blocks until a key is available. Returns 0..255, no_keyboard when there
  // is no keyboard or it has ended (end of file, an error), or repaint_due
  // when the wait ended because take_repaint() now returns true.
  virtual int read_key() = 0;

  // Whether the screen must be shown again, asked once for each time it
  // must: the answer is true once, then false until it is due again.
  virtual bool take_repaint() { return false; }
};

// No keyboard at all: every read says so at once. For runs that never wait
// for a key (benchmarks, checks) and for a platform without one.
class NoKeys final : public KeySource {
 public:
  int read_key() override { return no_keyboard; }
};

}  // namespace glimvora::console
