// Each call sets the registers its BIOS function takes and reads back those
// it returns. Some video BIOSes change BP in their scroll functions, so BP
// is kept around every int 10h. ES is taken for far memory only within one
// asm statement and put back: the compiled code takes ES = DS for granted.
#include "dos/bios.hpp"

namespace glimvora::dos::bios {

std::uint8_t read_far8(std::uint16_t segment, std::uint16_t offset) {
  std::uint8_t value;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
               : "=q"(value)
               : "r"(segment), "r"(static_cast<std::uint32_t>(offset))
               : "memory");
  return value;
}

std::uint16_t read_far16(std::uint16_t segment, std::uint16_t offset) {
  std::uint16_t value;
  asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0"
               : "=r"(value)
               : "r"(segment), "r"(static_cast<std::uint32_t>(offset))
               : "memory");
  return value;
}

void copy_to_far(std::uint16_t segment, std::uint16_t offset, const void* from, std::size_t bytes) {
  std::uint32_t si = reinterpret_cast<std::uintptr_t>(from), di = offset, cx = bytes;
  asm volatile(
      "movw %%es, %%dx\n\t"
      "movw %%ax, %%es\n\t"
      "rep movsb\n\t"
      "movw %%dx, %%es"
      : "+S"(si), "+D"(di), "+c"(cx)
      : "a"(segment)
      : "edx", "memory");
}

void copy_from_far(void* to, std::uint16_t segment, std::uint16_t offset, std::size_t bytes) {
  std::uint32_t si = offset, di = reinterpret_cast<std::uintptr_t>(to), cx = bytes;
  asm volatile(
      "movw %%ds, %%dx\n\t"
      "movw %%ax, %%ds\n\t"
      "rep movsb\n\t"
      "movw %%dx, %%ds"
      : "+S"(si), "+D"(di), "+c"(cx)
      : "a"(segment)
      : "edx", "memory");
}

namespace {
// int 10h with AX, BX, CX, DX in; AX, BX, CX, DX out.
struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};
Registers video(Registers r) {
  asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
               : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx)
               :
               : "esi", "edi", "memory");
  return r;
}
std::uint16_t word(std::uint8_t high, std::uint8_t low) {
  return static_cast<std::uint16_t>(high << 8 | low);
}
std::uint8_t high(std::uint16_t w) { return static_cast<std::uint8_t>(w >> 8); }
std::uint8_t low(std::uint16_t w) { return static_cast<std::uint8_t>(w); }
}  // namespace

VideoState video_state() {
  const Registers r = video({.ax = 0x0F00});
  return {static_cast<std::uint8_t>(low(r.ax) & 0x7F), high(r.ax), high(r.bx)};
}

int text_rows() {
  const std::uint8_t last_row = read_far8(data_area::segment, data_area::last_row);
  return last_row == 0 ? 25 : last_row + 1;
}

void set_video_mode(std::uint8_t mode) { video({.ax = mode}); }

bool vesa_current_mode_attributes(std::uint16_t& attributes) {
  const Registers current = video({.ax = 0x4F03});
  if (current.ax != 0x004F) return false;
  // Mode information: a 256-byte block at ES:DI, its first word the attributes.
  alignas(4) std::uint8_t info[256] = {};
  std::uint16_t ax = 0x4F01;
  asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
               : "+a"(ax)
               : "c"(current.bx & 0x3FFF), "D"(info)
               : "ebx", "edx", "esi", "memory");
  if (ax != 0x004F) return false;
  attributes = static_cast<std::uint16_t>(info[0] | info[1] << 8);
  return true;
}

Place cursor(std::uint8_t page) {
  const Registers r = video({.ax = 0x0300, .bx = word(page, 0)});
  return {low(r.dx), high(r.dx)};
}

void set_cursor(std::uint8_t page, Place place) {
  video({.ax = 0x0200, .bx = word(page, 0), .dx = word(place.row, place.column)});
}

std::uint16_t cell_at_cursor(std::uint8_t page) { return video({.ax = 0x0800, .bx = word(page, 0)}).ax; }

void scroll_up(Place top_left, Place bottom_right, std::uint8_t blank) {
  video({.ax = 0x0601,
         .bx = word(blank, 0),
         .cx = word(top_left.row, top_left.column),
         .dx = word(bottom_right.row, bottom_right.column)});
}

void teletype(char ch, std::uint8_t page) {
  video({.ax = word(0x0E, static_cast<std::uint8_t>(ch)), .bx = word(page, 0)});
}

bool enhanced_keyboard() { return (read_far8(data_area::segment, data_area::keyboard_flags_3) & 0x10) != 0; }

bool key_waiting(bool enhanced) {
  // ZF clear when a key is waiting; the key stays in the buffer.
  bool none;
  std::uint16_t ax = enhanced ? 0x1100 : 0x0100;
  asm volatile("int $0x16" : "+a"(ax), "=@ccz"(none) : : "memory");
  return !none;
}

std::uint16_t wait_for_key(bool enhanced) {
  std::uint16_t ax = enhanced ? 0x1000 : 0x0000;
  asm volatile("int $0x16" : "+a"(ax) : : "memory");
  return ax;
}

bool stuff_key(std::uint16_t key) {
  std::uint16_t ax = 0x0500;
  asm volatile("int $0x16" : "+a"(ax) : "c"(key) : "memory");
  return low(ax) == 0;
}

}  // namespace glimvora::dos::bios
