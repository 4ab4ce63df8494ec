// ESC [ codes m: the subset of select graphic rendition the PC screen knows,
// applied to the console's attribute strictly left to right.
#include <array>

#include "ansi/interpreter.hpp"

namespace glimvora::ansi {

namespace {
using namespace console;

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
constexpr std::array<Effect, 48> effects = [] {
  std::array<Effect, 48> e{};
  // low_video, set_foreground(7), set_background(0)
  e[0] = effect_of([](Attribute a) { return with_background(with_foreground(with_intensity(a, false), 7), 0); });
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
}  // namespace

void Interpreter::set_rendition() {
  if (param_text_.empty()) param_text_.assign("0");  // ESC [ m is a reset
  while (!param_text_.empty()) apply_rendition(next_param(param_text_));
  reset_sequence();
}

// The change read code by code, as quick_rendition says; with a key, what
// it does is kept in the cache.
bool Interpreter::read_rendition(const std::uint8_t*& p, const std::uint8_t* end, const RenditionKey* key) {
  // Beside the attribute, the change is applied to no bits and to all bits:
  // without reverse video every code keeps, clears or sets each bit, so
  // those two say what the whole change does to any attribute.
  console::Attribute a = console_.attr();
  console::Attribute none = 0x00, all = 0xFF;
  bool reverses = false;
  auto apply = [&](int code) {
    a = after_code(a, code);
    none = after_code(none, code);
    all = after_code(all, code);
    reverses = reverses || code == 7;
  };
  const std::uint8_t* const start = p;
  auto done = [&] {
    console_.set_attr(a);
    if (key && !reverses && p - start == key->length) rendition_cache_[key->slot] = {key->low, key->high, all, none};
    return true;
  };

  const std::uint8_t* const limit = end - p > 64 ? p + 64 : end;
  if (p < limit && *p == 'm') {
    apply(0);  // ESC [ m is a reset
    ++p;
    return done();
  }
  for (;;) {
    int code = 0;
    const std::uint8_t* const field = p;
    for (; p < limit && static_cast<unsigned>(*p - '0') <= 9u; ++p) {
      if (p - field == 4) break;
      code = code * 10 + (*p - '0');
    }
    if (p == limit || (*p != 'm' && *p != ';')) break;  // a fifth digit too
    apply(code);
    if (*p++ == 'm') return done();
    if (p < limit && *p == 'm') {  // a ';' at the end starts no field
      ++p;
      return done();
    }
  }
  return false;
}

// One code of ESC [ m; every code the PC screen does not know is ignored.
void Interpreter::apply_rendition(int code) { console_.set_attr(after_code(console_.attr(), code)); }

}  // namespace glimvora::ansi
