#pragma once

namespace glimvora::console {

class Console;

// A display mirrors the console model onto something the user sees.
//
// The model is the screen: every operation updates it at once and records
// the changed columns of each row as a dirty span (Console::dirty_span).
// A display reads those spans, the cells and the cursor when it is asked to
// update, and clears them with Console::mark_clean. Two things cannot wait
// for the next update, so the model calls them the moment they happen:
//   - scrolling(): the window is about to scroll up one row. The window's
//     top row still holds what leaves the screen, so a display that keeps
//     history (a terminal's scrollback) can show it exactly as it left.
//   - beep(): BEL was written. What was written before it must reach the
//     user before the beep, so a display that holds changes back shows
//     them first.
class Display {
 public:
  virtual ~Display() = default;

  // Mirror what changed since the last update. With `flush` everything
  // collected so far must reach the user before the call returns (before a
  // blocking read, before the wait for a key, at exit); without it a
  // display may keep output in its buffer.
  virtual void update(Console& console, bool flush) = 0;

  // Called before the window scrolls up by one row.
  virtual void scrolling(Console& console) = 0;

  virtual void beep(Console& console) = 0;
};

// Shows nothing: for tests and for measuring the interpreter alone.
class NullDisplay final : public Display {
 public:
  void update(Console&, bool) override {}
  void scrolling(Console&) override {}
  void beep(Console&) override {}
};

}  // namespace glimvora::console
