/*
 * Points three interrupt vectors at small handlers inside the program and turns Ctrl-Break into a
 * flag that the program polls. The handler only sets the flag, and break_pressed reads it later
 * from ordinary code.
 */
#include "dos/break_hooks.hpp"

#include <cstdint>

#include "dos/dos_calls.hpp"
#include "dos/runtime.hpp"

// The handlers run with whatever DS the interrupted code had, so they reach
// the flag through CS. Real 16-bit code, with 16-bit IRET.
asm(R"(
    .text
    .code16
glimvora_break_handler:
    movb $1, %cs:glimvora_break_flag
    iret
glimvora_ignore_handler:
    iret
glimvora_fail_handler:
    movb $3, %al
    iret
    .code16gcc
)");

extern "C" {
// Volatile because an interrupt sets it between any two instructions. Nothing here clears it, so a
// break stays noted.
volatile std::uint8_t glimvora_break_flag = 0;
// These end in IRET, so only their addresses are used; a plain call would return wrongly.
void glimvora_break_handler();
void glimvora_ignore_handler();
void glimvora_fail_handler();
}

namespace glimvora::dos::break_hooks {

namespace {
constexpr std::uint8_t bios_break = 0x1B;
constexpr std::uint8_t dos_break = 0x23;
constexpr std::uint8_t critical_error = 0x24;

calls::FarPointer bios_break_before;

calls::FarPointer own(void (*handler)()) {
  return {static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(handler)), calls::own_segment()};
}

void restore() { calls::set_interrupt_vector(bios_break, bios_break_before); }
}  // namespace

// Call once: a second call would save the program's own handler as the old one. The old vector is
// saved and its restore registered before int 1Bh is changed.
void install() {
  bios_break_before = calls::interrupt_vector(bios_break);
  runtime::on_end(restore);
  calls::set_interrupt_vector(bios_break, own(glimvora_break_handler));
  calls::set_interrupt_vector(dos_break, own(glimvora_ignore_handler));
  calls::set_interrupt_vector(critical_error, own(glimvora_fail_handler));
}

bool break_pressed() { return glimvora_break_flag != 0; }

}  // namespace glimvora::dos::break_hooks
