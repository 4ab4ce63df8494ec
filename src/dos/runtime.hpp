#pragma once
#include <cstddef>
#include <cstdint>

// The few services a freestanding DOS program needs from a runtime of its
// own: the heap, the program's entry and its end.
namespace glimvora::dos::runtime {

// The program's own entry, called once the image is set up; its result is
// the exit status. Each .COM defines it.
int program_main();

// Ends the program with `status` (DOS function 4Ch), after the hook set
// with on_end has undone what the program changed in the machine.
[[noreturn]] void end_program(std::uint8_t status);
void on_end(void (*hook)());

// The heap is the room between the end of the image and the stack, less
// `stack_reserve` bytes kept for the stack. Everything the program
// allocates is allocated once at start and never freed.
constexpr std::size_t stack_reserve = 8192;
void start_heap();
std::size_t heap_left();

// Writes the text to standard output and ends the program: for what a
// freestanding program cannot go on from (no memory, a broken invariant).
[[noreturn]] void fatal(const char* text, std::uint8_t status);

}  // namespace glimvora::dos::runtime
