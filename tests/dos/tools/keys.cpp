// KEYS: puts keys into the BIOS keyboard buffer, as if typed, for the next
// program to read. Each argument is one key in hexadecimal, scan code then
// character (1C0D Enter, 4800 Up, 3B00 F1). Status 1 when the buffer is
// full or an argument is not a key; status 0 otherwise.
#include "dos/bios.hpp"
#include "dos/runtime.hpp"
#include "tool_support.hpp"

int glimvora::dos::runtime::program_main() {
  for (const char* word : tools::arguments()) {
    std::uint16_t key;
    if (!tools::parse_hex(word, key) || !bios::stuff_key(key)) return 1;
  }
  return 0;
}
