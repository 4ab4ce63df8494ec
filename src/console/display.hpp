#pragma once

namespace glimvora::console {

class Console;

// A display mirrors the console model onto something the user sees.
//
// The model is the screen: every operation updates it at once and records
// the changed columns of each row as a dirty span (Console::dirty_span):
// what changed since a display last took the changes. The model keeps that
// state itself, and a display only reads it: update(), scrolling() and
// beep() each return whether the display took every change so far
// (mirrored it, or has no use for it), and the model is then marked clean.
// A display that leaves changes for later returns false, and meets them
// again at its next call, together with the newer ones.
//   - update(): mirror the dirty spans, the cells and the cursor. A display
//     may collect changes for a later update, but not with `flush`.
//   - scrolling(): the window is about to scroll up one row. The window's
//     top row still holds what leaves the screen, so a display that keeps
//     history (a terminal's scrollback) can show it exactly as it left. The
//     dirty spans move with their rows, so a display may leave them to the
//     next update, also after mirroring some of them now (the row that
//     leaves).
//   - beep(): BEL was written. What was written before it must reach the
//     user before the beep, so a display that mirrors the dirty spans
//     mirrors them first, as update() does.
//   - repaint(): something outside the program changed the screen (a
//     terminal was resized, the program resumed after a suspension). The
//     console learns it from its key source (KeySource::take_repaint) and
//     calls this just before an update: the display forgets what it took
//     the screen to show, so that the update (or, if that one leaves the
//     changes for later, the next) shows every cell again. A display that
//     measures its screen measures it here. One whose screen nothing else
//     can touch (video memory) keeps the default, which does nothing.
// A display that forwards to others forwards all four calls, and returns
// true only when every one of them did.
class Display {
 public:
  virtual ~Display() = default;

  // Mirror what changed since the last update. With `flush` everything
  // collected so far must reach the user before the call returns (before a
  // blocking read, before the wait for a key, at exit); without it a
  // display may keep output in its buffer.
  virtual bool update(Console& console, bool flush) = 0;

  // Called before the window scrolls up by one row.
  virtual bool scrolling(Console& console) = 0;

  virtual bool beep(Console& console) = 0;

  // The screen must be shown whole at the coming update.
  virtual void repaint(Console&) {}
};

// Shows nothing: for tests and for measuring the interpreter alone.
class NullDisplay final : public Display {
 public:
  bool update(Console&, bool) override { return true; }
  bool scrolling(Console&) override { return true; }
  bool beep(Console&) override { return true; }
};

}  // namespace glimvora::console
