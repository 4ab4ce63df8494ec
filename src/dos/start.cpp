// Start-up of the .COM program. DOS loads the image at offset 100h of one
// segment and starts it there with CS = DS = ES = SS, the stack at the top
// of the segment and the upper halves of the 32-bit registers undefined.
// The compiled code is 32-bit code run with operand and address prefixes, so
// it addresses the stack through ESP: its upper half is cleared first. Where
// DOS had less than the whole segment to give, the stack may lie below the
// end of the program's data: it ends at once, with DOS's number for it.
#include <cstdint>

#include "dos/runtime.hpp"

asm(R"(
    .section .text.start, "ax"
    .globl _start
_start:
    cld
    movzwl %sp, %esp
    cmpl $__bss_end + 1024, %esp
    jae 1f
    movw $glimvora_no_room, %dx
    movb $0x09, %ah
    int $0x21
    movw $0x4C08, %ax
    int $0x21
1:
    movl $__bss_start, %edi
    movl $__bss_end, %ecx
    subl %edi, %ecx
    xorl %eax, %eax
    rep stosb
    calll glimvora_dos_start
glimvora_no_room:
    .ascii "Not enough memory\r\n$"
)");

namespace {
using Constructor = void (*)();
}

extern "C" {
extern Constructor __init_array_start[];
extern Constructor __init_array_end[];

[[noreturn]] void glimvora_dos_start() {
  glimvora::dos::runtime::start_heap();
  for (Constructor* c = __init_array_start; c != __init_array_end; ++c) (*c)();
  glimvora::dos::runtime::end_program(static_cast<std::uint8_t>(glimvora::dos::runtime::program_main()));
}
}
