/* One 64 KB segment from offset 100h, as a .COM program is loaded. */
ENTRY(freestanding_entry)
SECTIONS {
  . = 0x100;
  .text : { *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) *(.init_array .init_array.*) }
  .bss : { *(.bss .bss.*) *(COMMON) }
  /DISCARD/ : { *(.comment) *(.note.*) *(.eh_frame*) }
}
