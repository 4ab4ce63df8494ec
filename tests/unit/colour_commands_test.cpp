#include <gtest/gtest.h>

#include <string>

#include "support/arithmetics.hpp"
#include "support/screen.hpp"

namespace glimvora::ansi {
namespace {

using testing::BasicScreen;
using testing::for_each_arithmetic;
using testing::is_dos;
using testing::Screen;

TEST(SetRendition, AppliesCodesLeftToRight) {
  struct Case {
    console::Attribute before;
    std::string params;  // between ESC [ and m
    console::Attribute after;
    const char* dos_differs = nullptr;  // why the DOS build reads the codes otherwise
    console::Attribute dos = 0;
  } cases[] = {
      {0x1F, "", 0x07},
      {0x1F, "0", 0x07},
      {0x9C, "0", 0x07},
      {0x07, "1;31", 0x0C},
      {0x07, "31;1", 0x0C},
      {0x07, "1;0", 0x07},
      {0x07, "0;1", 0x0F},
      {0x07, "5", 0x87},
      {0x87, "0", 0x07},
      {0x87, "31", 0x84},
      {0x87, "41", 0xC7},
      {0x07, "7", 0x70},
      {0x1F, "7", 0x71},
      {0x1F, "7;7", 0x17},
      {0x07, "1;7", 0x70},
      {0x07, "7;1", 0x78},
      {0x07, "5;7", 0xF0},
      {0x07, "43", 0x67},
      {0x07, "47", 0x77},
      {0x07, "37;40", 0x07},
      {0x07, "33", 0x06},
      {0x0F, "33", 0x0E},
      {0x07, "30", 0x00},
      {0x07, "31;32", 0x02},
      {0x07, "1;33;44;7", 0x61},
      {0x1F, "44;37;1;5", 0x9F},
      {0x4E, "2;4;8;22;25;27;38;39;48;49;90;97;100;107", 0x4E},
      {0x07, "4;31", 0x04},
      {0x1F, ";31", 0x04},
      {0x07, "1;;31", 0x04},
      {0x1F, ";", 0x07},
      {0x1F, "31;", 0x1C},
      {0x07, "0031", 0x04},
      {0x07, "65567", 0x04},  // 31 in 16 bits
      {0x07, "65536", 0x07},  // 0 in 16 bits: a reset
      // 2^32 + 31 wraps to 31 in 32 bits without a carry; DOS stops at the
      // tenth digit, after 429496732, which is no code.
      {0x1F, "4294967327", 0x1C, "stops at the tenth digit", 0x1F},
      // 2^31 + 31: red, or for DOS worth 0, a reset.
      {0x1F, "2147483679", 0x1C, "digits worth 2^31 or more give 0", 0x07},
      // 2684354870 is 310 in 16 bits, no code; DOS stops at the 0, after
      // 2^28 + 31 (red), and the ';' then ends an empty field (a reset).
      {0x1F, "2684354870", 0x1F, "stops at the tenth digit", 0x1C},
      {0x1F, "2684354870;5", 0x9F, "stops at the tenth digit", 0x87},
  };
  for_each_arithmetic([&](auto arithmetic, const char* name) {
    using Arithmetic = decltype(arithmetic);
    for (const Case& c : cases) {
      const console::Attribute expected = is_dos<Arithmetic> && c.dos_differs ? c.dos : c.after;
      BasicScreen<Arithmetic> s({80, 25, 0, 0, c.before});
      s.feed("\x1b[" + c.params + "m");
      EXPECT_EQ(s.console.attr(), expected)
          << std::hex << name << ", before " << int(c.before) << " ESC [ " << c.params << " m";
      EXPECT_EQ(s.ansi.ansi_state(), AnsiState::Normal);
      // Whole in one block, feed takes its quick path for colour sequences.
      BasicScreen<Arithmetic> b({80, 25, 0, 0, c.before});
      const std::string seq = "\x1b[" + c.params + "m";
      b.ansi.feed(reinterpret_cast<const std::uint8_t*>(seq.data()), seq.size());
      EXPECT_EQ(b.console.attr(), expected)
          << std::hex << name << ", in one block: ESC [ " << c.params << " m";
      EXPECT_EQ(b.ansi.ansi_state(), AnsiState::Normal);
    }
  });
}

// feed remembers what each short colour change did, by its bytes: met
// again on another attribute, the change must still do what its codes say
// (reverse video and intensity depend on the attribute), and take exactly
// its own bytes, whatever follows it in the block. The same bytes can mean
// another change in the DOS build: what one build's interpreters remember
// is never used by the other's.
TEST(SetRendition, ChangesMetAgainOnOtherAttributes) {
  struct Case {
    console::Attribute before;
    std::string params;  // between ESC [ and m
    console::Attribute after;
    const char* dos_differs = nullptr;
    console::Attribute dos = 0;
  } cases[] = {
      {0x1F, "0", 0x07},
      {0x9C, "0", 0x07},
      {0x07, "", 0x07},
      {0x9C, "", 0x07},
      {0x07, "7", 0x70},
      {0x1F, "7", 0x71},
      {0x9C, "7", 0xC1},
      {0x07, "1;7", 0x70},
      {0x1F, "1;7", 0x71},
      {0x07, "33", 0x06},
      {0x0F, "33", 0x0E},
      {0x87, "31", 0x84},
      {0x07, "31", 0x04},
      {0x07, "5", 0x87},
      {0x4E, "5", 0xCE},
      {0x07, "1;33;44", 0x1E},
      {0x9C, "1;33;44", 0x9E},
      {0x07, "0;1;5;33;44", 0x9E},
      {0x1F, "31;", 0x1C},
      {0x07, "31;", 0x04},
      {0x07, "0;1;31;40;5;7", 0xC0},
      {0x1F, "0;1;31;40;5;7", 0xC0},
      {0x07, "00031", 0x04},
      {0x1F, "2147483679", 0x1C, "digits worth 2^31 or more give 0", 0x07},
      {0x1F, "2684354870;5", 0x9F, "stops at the tenth digit", 0x87},
  };
  for_each_arithmetic([&](auto arithmetic, const char* name) {
    using Arithmetic = decltype(arithmetic);
    BasicScreen<Arithmetic> s;
    for (int round = 0; round < 2; ++round) {
      for (const Case& c : cases) {
        const console::Attribute expected = is_dos<Arithmetic> && c.dos_differs ? c.dos : c.after;
        s.console.set_attr(c.before);
        s.console.goto_xy(1, 1);
        // A glyph after the change, then a tail long enough for the quick look.
        const std::string bytes = "\x1b[" + c.params + "mZ" + std::string(16, round == 0 ? 'a' : '[');
        s.ansi.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(s.console.attr(), expected) << std::hex << name << ", before " << int(c.before) << " ESC [ "
                                              << c.params << " m, round " << round;
        EXPECT_EQ(s.text(1).substr(0, 2), round == 0 ? "Za" : "Z[") << "ESC [ " << c.params << " m";
        EXPECT_EQ(s.x(), 18) << "ESC [ " << c.params << " m";
      }
    }
  });
}

TEST(SetRendition, UpperCaseMIsNotAColourCommand) {
  Screen s({80, 25, 0, 0, 0x1F});
  s.feed("\x1b[31M");
  EXPECT_EQ(s.console.attr(), 0x1F);
}

TEST(SetRendition, NextGlyphsAndClearsUseTheNewAttr) {
  Screen s;
  s.feed("\x1b[1;33;44mA\x1b[0mB\x1b[5;41m\x1b[K");
  EXPECT_EQ(s.attr_at(1, 1), 0x1E);
  EXPECT_EQ(s.attr_at(2, 1), 0x07);
  EXPECT_EQ(s.attr_at(3, 1), 0xC7);
  EXPECT_EQ(s.attr_at(80, 1), 0xC7);
}

}  // namespace
}  // namespace glimvora::ansi
