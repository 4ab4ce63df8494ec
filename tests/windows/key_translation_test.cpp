// The codes read_key gives for the console's key events.
#include <gtest/gtest.h>

#include <vector>

#include "windows/key_translation.hpp"

namespace glimvora::windows {
namespace {

// Copies just the first count codes, so one comparison checks both their number and their values.
// A count of zero gives an empty vector, which is how the table writes a key that gives nothing.
std::vector<int> codes_of(const KeyPress& press) {
  const KeyCodes k = key_codes(press);
  return std::vector<int>(k.codes, k.codes + k.count);
}

TEST(Keys, CharactersAsTheyAreKeysWithoutOneAsZeroAndThePcScanCode) {
  const struct {
    const char* what;
    // The order is pressed or released, character, virtual-key code, scan code.
    KeyPress press;
    // A key with a character gives that one code. Without one it gives 0 and then the scan code,
    // so up is 0 and 72; the 0 keeps it apart from the letter H, which is 72 too. Shift also has
    // no character and would come out as 0 and 42 if such keys were not left out. The release of
    // Enter still carries 13, so only the pressed flag keeps it from counting twice.
    std::vector<int> codes;
  } cases[] = {
      {"Enter", {true, 13, 0x0D, 28}, {13}},
      {"a letter", {true, 'x', 0x58, 45}, {'x'}},
      {"a letter in the input code page", {true, 0x84, 0xDE, 40}, {0x84}},
      {"Esc", {true, 27, 0x1B, 1}, {27}},
      {"Backspace", {true, 8, 0x08, 14}, {8}},
      {"up", {true, 0, 0x26, 72}, {0, 72}},
      {"down", {true, 0, 0x28, 80}, {0, 80}},
      {"left", {true, 0, 0x25, 75}, {0, 75}},
      {"right", {true, 0, 0x27, 77}, {0, 77}},
      {"Home", {true, 0, 0x24, 71}, {0, 71}},
      {"End", {true, 0, 0x23, 79}, {0, 79}},
      {"Page Up", {true, 0, 0x21, 73}, {0, 73}},
      {"Page Down", {true, 0, 0x22, 81}, {0, 81}},
      {"Insert", {true, 0, 0x2D, 82}, {0, 82}},
      {"Delete", {true, 0, 0x2E, 83}, {0, 83}},
      {"F1", {true, 0, 0x70, 59}, {0, 59}},
      {"F10", {true, 0, 0x79, 68}, {0, 68}},
      // The console reports F11 and F12 by their make codes, 87 and 88.
      {"F11 as the PC keyboard gives it", {true, 0, 0x7A, 87}, {0, 133}},
      {"F12 as the PC keyboard gives it", {true, 0, 0x7B, 88}, {0, 134}},
      {"a key the PC table lacks gives the console's code", {true, 0, 0x2C, 55}, {0, 55}},
      {"a release gives nothing", {false, 13, 0x0D, 28}, {}},
      {"shift gives nothing", {true, 0, 0x10, 42}, {}},
      {"control gives nothing", {true, 0, 0x11, 29}, {}},
      {"alt gives nothing", {true, 0, 0x12, 56}, {}},
      {"caps lock gives nothing", {true, 0, 0x14, 58}, {}},
      {"the Windows key gives nothing", {true, 0, 0x5B, 91}, {}},
      {"pause gives nothing", {true, 0, 0x13, 69}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(codes_of(c.press), c.codes) << c.what;
}

}  // namespace
}  // namespace glimvora::windows
