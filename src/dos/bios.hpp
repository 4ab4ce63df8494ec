#pragma once
#include <cstddef>
#include <cstdint>

// The PC's BIOS services and memory outside the program's own segment: the
// video BIOS (int 10h), the keyboard BIOS (int 16h), the BIOS data area and
// far memory such as the text-mode video memory.
namespace glimvora::dos::bios {

// --- memory in other segments ---
std::uint8_t read_far8(std::uint16_t segment, std::uint16_t offset);
std::uint16_t read_far16(std::uint16_t segment, std::uint16_t offset);
void copy_to_far(std::uint16_t segment, std::uint16_t offset, const void* from, std::size_t bytes);
void copy_from_far(void* to, std::uint16_t segment, std::uint16_t offset, std::size_t bytes);

// The BIOS data area, segment 40h.
namespace data_area {
constexpr std::uint16_t segment = 0x40;
constexpr std::uint16_t columns = 0x4A;           // word: character columns
constexpr std::uint16_t page_offset = 0x4E;       // word: the active page's start in video memory
constexpr std::uint16_t active_page = 0x62;       // byte
constexpr std::uint16_t last_row = 0x84;          // byte: rows - 1 (EGA and later, 0 before)
constexpr std::uint16_t keyboard_flags_3 = 0x96;  // byte: bit 4 = enhanced (101-key) keyboard
}  // namespace data_area

// --- video ---
struct VideoState {
  std::uint8_t mode;  // without bit 7 (the "screen kept" flag of some BIOSes)
  std::uint8_t columns;
  std::uint8_t page;
};
VideoState video_state();
// The rows of the text mode, as the BIOS keeps them; adapters before the
// EGA keep no count, and theirs are 25.
int text_rows();
void set_video_mode(std::uint8_t mode);
// The attributes word of a VESA mode (bit 4: graphics); false without VESA.
bool vesa_current_mode_attributes(std::uint16_t& attributes);

struct Place {
  std::uint8_t column;
  std::uint8_t row;
};
Place cursor(std::uint8_t page);
void set_cursor(std::uint8_t page, Place place);
// Character in the low byte, attribute in the high byte.
std::uint16_t cell_at_cursor(std::uint8_t page);
// Scrolls the rectangle (0-based, inclusive) of the active page up one row,
// filling its bottom row with blanks in `blank`.
void scroll_up(Place top_left, Place bottom_right, std::uint8_t blank);
// Writes a character as a teletype does: BEL sounds the speaker, CR and LF
// move the cursor, the screen scrolls at its bottom.
void teletype(char ch, std::uint8_t page);

// --- keyboard ---
// The enhanced functions (10h-12h) where the keyboard is a 101-key one,
// so F11, F12 and the grey keys come through.
bool enhanced_keyboard();
bool key_waiting(bool enhanced);
// Waits for a key: scan code in the high byte, character in the low byte.
std::uint16_t wait_for_key(bool enhanced);
// Puts a key into the keyboard buffer as if typed; false when it is full.
bool stuff_key(std::uint16_t key);

}  // namespace glimvora::dos::bios
