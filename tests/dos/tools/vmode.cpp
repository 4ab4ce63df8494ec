// VMODE: prepares the screen for a test, as a user's earlier programs
// might have left it.
//   VMODE 50            80 x 50 colour text (mode 3 with the 8 x 8 font)
//   VMODE 13            a graphics mode (320 x 200, 256 colours)
//   VMODE FILL aa c r   every cell of the page a blank in attribute aa (hex),
//                       the cursor at column c, row r (hex, 0-based)
#include "dos/bios.hpp"
#include "dos/runtime.hpp"
#include "tool_support.hpp"

namespace {
using namespace glimvora::dos;

bool same(const char* a, const char* b) {
  for (; *a && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

void video(std::uint16_t ax, std::uint16_t bx) {
  asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
               : "+a"(ax), "+b"(bx)
               :
               : "ecx", "edx", "esi", "edi", "memory");
}

int fill(std::span<const char* const> args) {
  std::uint16_t attr, column, row;
  if (args.size() < 4 || !tools::parse_hex(args[1], attr) || !tools::parse_hex(args[2], column) ||
      !tools::parse_hex(args[3], row))
    return 1;
  const bios::VideoState state = bios::video_state();
  const int rows = bios::text_rows();
  // The whole page scrolled clear: blanks in the attribute.
  asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
               :
               : "a"(0x0600), "b"(attr << 8), "c"(0), "d"((rows - 1) << 8 | (state.columns - 1))
               : "esi", "edi", "memory");
  bios::set_cursor(state.page, {static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)});
  return 0;
}
}  // namespace

int glimvora::dos::runtime::program_main() {
  const auto args = tools::arguments();
  if (args.empty()) return 1;
  if (same(args[0], "50")) {
    video(0x0003, 0);
    video(0x1112, 0);  // the 8 x 8 font: 50 rows on a VGA
    return 0;
  }
  if (same(args[0], "13")) {
    video(0x0013, 0);
    return 0;
  }
  if (same(args[0], "FILL")) return fill(args);
  return 1;
}
