// SCREEN FILE: writes the text screen as it stands to FILE, then empties the
// keyboard buffer. The file holds one line of numbers in decimal,
//   video-mode columns rows cursor-column cursor-row keys-left
// then, for every cell of the active page row by row, its glyph byte and
// its attribute byte. keys-left counts the keys that were still waiting
// (and are now dropped, so they reach no later program).
#include "dos/bios.hpp"
#include "dos/dos_calls.hpp"
#include "dos/runtime.hpp"
#include "tool_support.hpp"

namespace {
using namespace glimvora::dos;

std::uint16_t create(const char* name, calls::Handle& handle) {
  std::uint16_t ax;
  bool carry;
  asm volatile("int $0x21" : "=a"(ax), "=@ccc"(carry) : "a"(0x3C00), "c"(0), "d"(name) : "memory");
  if (!carry) handle = ax;
  return carry ? ax : 0;
}

// The header line, in decimal with blanks between.
struct Header {
  char text[64];
  int length = 0;
  void add(unsigned n) {
    char digits[6];
    int d = 0;
    do {
      digits[d++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n);
    if (length) text[length++] = ' ';
    while (d) text[length++] = digits[--d];
  }
};
}  // namespace

int glimvora::dos::runtime::program_main() {
  const auto args = tools::arguments();
  if (args.empty()) return 2;
  const bios::VideoState video = bios::video_state();
  const auto rows = static_cast<unsigned>(bios::text_rows());
  const unsigned columns = video.columns;
  const bios::Place cursor = bios::cursor(video.page);
  const bool enhanced = bios::enhanced_keyboard();
  unsigned keys_left = 0;
  while (bios::key_waiting(enhanced)) {
    bios::wait_for_key(enhanced);
    ++keys_left;
  }

  calls::Handle file = 0;
  if (create(args[0], file) != 0) return 3;
  Header header;
  for (unsigned n :
       {unsigned{video.mode}, columns, rows, unsigned{cursor.column}, unsigned{cursor.row}, keys_left})
    header.add(n);
  header.text[header.length++] = '\n';
  if (calls::write(file, header.text, header.length) != 0) return 4;

  const std::uint16_t segment = video.mode == 7 ? 0xB000 : 0xB800;
  std::uint16_t offset = bios::read_far16(bios::data_area::segment, bios::data_area::page_offset);
  std::uint8_t row[2 * 255];
  for (unsigned r = 0; r < rows; ++r) {
    bios::copy_from_far(row, segment, offset, 2 * columns);
    if (calls::write(file, row, 2 * columns) != 0) return 4;
    offset = static_cast<std::uint16_t>(offset + 2 * columns);
  }
  return calls::close(file) == 0 ? 0 : 4;
}
