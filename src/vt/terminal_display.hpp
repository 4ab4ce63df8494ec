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
    if (!flush && ++skipped_ < updates_per_encode) return false;
    skipped_ = 0;
    encoder_.encode_changes(console);
    if (flush || encoder_.over_threshold()) {
      encoder_.place_cursor(console);
      encoder_.drain();
    }
    return true;
  }
  // Only the rows that leave are painted now; the others' changes wait.
  bool scrolling(Console& console) override {
    encoder_.scroll(console);
    return false;
  }
  bool beep(Console& console) override {
    encoder_.beep(console);
    return true;
  }
  // On a terminal of the size it had; where the size can be measured, the
  // platform's display tells the encoder the new one instead
  // (TerminalEncoder::repaint_on_bottom).
  void repaint(Console&) override {
    encoder_.repaint_on_bottom(encoder_.geometry().width, encoder_.geometry().height);
  }

  TerminalEncoder& encoder() { return encoder_; }
  const TerminalEncoder& encoder() const { return encoder_; }

 private:
  TerminalEncoder encoder_;
  int skipped_ = 0;
};

}  // namespace glimvora::vt
