#pragma once

namespace glimvora::console {

class Console;

// A display mirrors the console model onto something the user sees.
//
// The model is the screen: every operation updates it at once and records
// the changed columns of each row as a dirty span (Console::dirty_span):
// what changed since a display last took the changes. The model keeps that
// state itself; a display only reads it. What a display does:
//   - update(): mirror the dirty spans, the cells and the cursor. It returns
//     whether it took every change: the model is then marked clean. A
//     display that collects changes for a later update returns false (never
//     with `flush`), and meets them again, together with the newer ones.
//   - beep(): BEL was written. What was written before it must reach the
//     user before the beep, so a display that mirrors the dirty spans
//     mirrors them first, as update() does. A beep counts as an update: the
//     model is marked clean after it.
//   - scrolling(): the window is about to scroll up one row. The window's
//     top row still holds what leaves the screen, so a display that keeps
//     history (a terminal's scrollback) can show it exactly as it left. The
//     dirty spans stay as they are and move with their rows: a display may
//     mirror some of them now (the row that leaves) and finds them again,
//     already shown, at the next update.
//   - repaint(): something outside the program changed the screen (a
//     terminal was resized, the program resumed after a suspension). The
//     console learns it from its key source (KeySource::take_repaint) and
//     calls this just before an update: the display forgets what it took
//     the screen to show, so that the update (or, if that one keeps the
//     changes for later, the next) shows every cell again. A display that
//     measures its screen measures it here. One whose screen nothing else
//     can touch (video memory) keeps the default, which does nothing.
// A display that forwards to others forwards all four calls, and returns
// true from update() only when every one of them did.
class Display {
 public:
  virtual ~Display() = default;

  // Mirror what changed since the last update. With `flush` everything
  // collected so far must reach the user before the call returns (before a
  // blocking read, before the wait for a key, at exit); without it a
  // display may keep output in its buffer.
  virtual bool update(Console& console, bool flush) = 0;

  // Called before the window scrolls up by one row.
  virtual void scrolling(Console& console) = 0;

  virtual void beep(Console& console) = 0;

  // The screen must be shown whole at the coming update.
  virtual void repaint(Console&) {}
};

// Shows nothing: for tests and for measuring the interpreter alone.
class NullDisplay final : public Display {
 public:
  bool update(Console&, bool) override { return true; }
  void scrolling(Console&) override {}
  void beep(Console&) override {}
};

}  // namespace glimvora::console
