#pragma once
// What each code of ESC [ m does to an attribute: one table for the colour
// command and for the interpreter's quick path.
#include <array>
#include <cstdint>

#include "console/attribute.hpp"

namespace glimvora::ansi::colour_codes {

using console::Attribute;
using console::background_of;
using console::foreground_of;
using console::with_background;
using console::with_blink;
using console::with_foreground;
using console::with_foreground_colour;
using console::with_intensity;

// Maps the ANSI colour index 0-7 (black, red, green, yellow, blue, magenta,
// cyan, white) to the PC palette's colour number.
inline constexpr std::uint8_t ansi_colour_map[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// What a change of colour does to any attribute a, as (a & keep) | add.
// Every colour rule keeps, clears or sets each bit, so the rule applied to
// all bits and to none says which.
struct Effect {
  std::uint8_t keep = 0xFF;
  std::uint8_t add = 0;
};
template <class Rule>
constexpr Effect effect_of(Rule rule) {
  return {rule(Attribute{0xFF}), rule(Attribute{0x00})};
}

// What each code 0-47 does, made from the console's colour rules. Codes
// without an entry change nothing; code 7 is reverse_video. A table, not a
// switch: art changes colour every few bytes, and a jump per code costs
// more than the code's work.
inline constexpr std::array<Effect, 48> effects = [] {
  std::array<Effect, 48> e{};
  // low_video, set_foreground(7), set_background(0)
  e[0] =
      effect_of([](Attribute a) { return with_background(with_foreground(with_intensity(a, false), 7), 0); });
  e[1] = effect_of([](Attribute a) { return with_intensity(a, true); });  // high_video
  e[5] = effect_of([](Attribute a) { return with_blink(a, true); });
  for (int i = 0; i < 8; ++i) {
    const std::uint8_t colour = ansi_colour_map[i];
    e[30 + i] = effect_of([colour](Attribute a) { return with_foreground_colour(a, colour); });
    e[40 + i] = effect_of([colour](Attribute a) { return with_background(a, colour); });  // set_background
  }
  return e;
}();

// Reverse video swaps the three-bit colours; intensity is lost (low_video),
// blink stays.
constexpr Attribute reversed(Attribute a) {
  const Attribute low = with_intensity(a, false);
  return with_background(with_foreground_colour(low, background_of(low)), foreground_of(low));
}

// One code of ESC [ m applied to an attribute; every code the PC screen
// does not know leaves it as it was.
constexpr Attribute after_code(Attribute a, int code) {
  if (code == 7) return reversed(a);
  if (static_cast<unsigned>(code) >= effects.size()) return a;
  const Effect e = effects[static_cast<unsigned>(code)];
  return static_cast<Attribute>((a & e.keep) | e.add);
}

}  // namespace glimvora::ansi::colour_codes
