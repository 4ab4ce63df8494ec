/* A .COM program: one segment, the image loaded at offset 100h behind the
   program segment prefix, code, constants and data in that order, the
   zeroed data after the image. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

glimvora_command_tail = 0x80;

SECTIONS {
  . = 0x100;
  .text : {
    *(.text.start)
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .data : {
    __init_array_start = .;
    KEEP(*(SORT(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
    *(.data .data.*)
  }
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    __bss_end = .;
  }
  /DISCARD/ : { *(.eh_frame*) *(.note*) *(.comment) }
}
ASSERT(__bss_end <= 0xF000, "the program and its data do not fit in one 64 KB segment with room for a stack")
