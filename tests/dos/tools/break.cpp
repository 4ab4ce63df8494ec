// BREAK N: stays resident and, N timer ticks later (N in hexadecimal; 18
// ticks a second), does once what the keyboard BIOS does on Ctrl-Break: the
// keyboard buffer is emptied and an empty key put into it, the break bit of
// the BIOS data area is set, and int 1Bh is called. So a test can break the
// program that runs next while it waits for a key. (DOSBox's own keyboard
// BIOS ignores Ctrl+Pause, so the key itself cannot do it there.)
#include "dos/dos_calls.hpp"
#include "dos/runtime.hpp"
#include "tool_support.hpp"

extern "C" {
glimvora::dos::calls::FarPointer glimvora_old_timer;
std::uint16_t glimvora_ticks_left = 0;
void glimvora_timer_handler();
extern char __bss_end[];
}

// The timer interrupt: the old handler first (it ends the interrupt), then
// the count. Real 16-bit code: it runs inside whatever program is running.
asm(R"(
    .text
    .code16
glimvora_timer_handler:
    pushf
    lcall *%cs:glimvora_old_timer
    cmpw $0, %cs:glimvora_ticks_left
    je 9f
    decw %cs:glimvora_ticks_left
    jnz 9f
    push %ax
    push %bx
    push %ds
    movw $0x40, %ax
    movw %ax, %ds
    orb $0x80, 0x71
    movw 0x1A, %bx
    movw $0, (%bx)
    addw $2, %bx
    cmpw 0x82, %bx
    jb 1f
    movw 0x80, %bx
1:  movw %bx, 0x1C
    pop %ds
    pop %bx
    pop %ax
    int $0x1B
9:  iret
    .code16gcc
)");

int glimvora::dos::runtime::program_main() {
  const auto args = tools::arguments();
  std::uint16_t ticks = 0;
  if (args.empty() || !tools::parse_hex(args[0], ticks) || ticks == 0) return 1;
  glimvora_ticks_left = ticks;
  constexpr std::uint8_t timer = 0x08;
  glimvora_old_timer = calls::interrupt_vector(timer);
  calls::set_interrupt_vector(
      timer, {static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(glimvora_timer_handler)),
              calls::own_segment()});
  // Resident: the segment prefix, the code and the data, up to the end of the zeroed data.
  const auto paragraphs = static_cast<std::uint16_t>((reinterpret_cast<std::uintptr_t>(__bss_end) + 15) / 16);
  asm volatile("int $0x21" : : "a"(0x3100), "d"(paragraphs) : "memory");
  return 1;
}
