#pragma once
#include "console/display.hpp"
#include "vt/terminal_encoder.hpp"

namespace glimvora::vt {

using console::Console;
using console::Display;

// The model mirrored on a terminal: the encoder's output goes to the sink
// when it holds write_threshold bytes, and all of it on a flushing update.
class TerminalDisplay final : public Display {
 public:
  TerminalDisplay(const GlyphTable& glyphs, ColourMode mode, int model_width, int model_height,
                  TerminalGeometry geometry, OutputSink& sink)
      : encoder_(glyphs, mode, model_width, model_height, geometry, sink) {}

  // Updates that need not reach the terminal yet are encoded one in this
  // many: the picture still builds up as the file is read (a screenful
  // that scrolls is encoded as it leaves in any case), and a cell drawn
  // over and over in between goes out once.
  static constexpr int updates_per_encode = 8;

  // The changes of a skipped update are left to the model for the next.
  bool update(Console& console, bool flush) override {
    console_ = &console;
    if (!flush && ++skipped_ < updates_per_encode) return false;
    skipped_ = 0;
    encoder_.encode_changes(console);
    if (flush || encoder_.over_threshold()) {
      encoder_.place_cursor(console);
      encoder_.drain();
    }
    return true;
  }
  void scrolling(Console& console) override {
    console_ = &console;
    encoder_.scroll(console);
  }
  void beep(Console& console) override {
    console_ = &console;
    encoder_.beep(console);
  }

  TerminalEncoder& encoder() { return encoder_; }
  const TerminalEncoder& encoder() const { return encoder_; }
  // The console last shown, for a repaint between updates (null before).
  Console* console() const { return console_; }

 private:
  TerminalEncoder encoder_;
  Console* console_ = nullptr;
  int skipped_ = 0;
};

}  // namespace glimvora::vt
