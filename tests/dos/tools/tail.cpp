// TAIL PROGRAM FILE: runs PROGRAM with the command tail held in FILE, byte
// for byte, and ends with its exit status. FILE holds the length byte as
// DOS keeps it, then the tail's bytes (128 bytes at most in all), so a test
// can hand over any bytes, control bytes and NUL included, and the longest
// tail of 127 bytes. Status 250 when the program cannot be run.
#include "dos/dos_calls.hpp"
#include "dos/runtime.hpp"
#include "tool_support.hpp"

extern "C" {
// The stack pointer across the run of the program, reached through CS.
std::uint32_t glimvora_exec_esp = 0;
}

namespace {
using namespace glimvora::dos;

constexpr int cannot_run = 250;

// A .COM holds all free memory: it gives back what lies past its own
// 64 KB segment, so the program it runs has room.
bool keep_one_segment() {
  bool carry;
  asm volatile("int $0x21" : "=@ccc"(carry) : "a"(0x4A00), "b"(0x1000) : "memory");
  return !carry;
}

struct [[gnu::packed]] ExecBlock {
  std::uint16_t environment = 0;  // the caller's
  std::uint16_t tail_offset, tail_segment;
  std::uint16_t fcb1_offset, fcb1_segment;
  std::uint16_t fcb2_offset, fcb2_segment;
};

// Function 4B00h. DOS keeps no register but CS:IP for the caller, so the
// stack and the segment registers are put back from CS, and the registers
// the compiled code keeps across calls are saved on the stack.
bool execute(const char* program, ExecBlock& block) {
  bool carry;
  std::uint16_t ax = 0x4B00;
  asm volatile(
      "pushl %%ebp\n\t"
      "pushl %%esi\n\t"
      "pushl %%edi\n\t"
      "pushl %%ebx\n\t"
      "movl %%esp, %%cs:glimvora_exec_esp\n\t"
      "int $0x21\n\t"
      "movw %%cs, %%bx\n\t"
      "movw %%bx, %%ss\n\t"
      "movl %%cs:glimvora_exec_esp, %%esp\n\t"
      "movw %%bx, %%ds\n\t"
      "movw %%bx, %%es\n\t"
      "popl %%ebx\n\t"
      "popl %%edi\n\t"
      "popl %%esi\n\t"
      "popl %%ebp"
      : "+a"(ax), "=@ccc"(carry)
      : "d"(program), "b"(&block)
      : "ecx", "memory");
  return !carry;
}

std::uint8_t child_status() {
  std::uint16_t ax = 0x4D00;
  asm volatile("int $0x21" : "+a"(ax) : : "memory");
  return static_cast<std::uint8_t>(ax);
}
}  // namespace

int glimvora::dos::runtime::program_main() {
  const auto args = tools::arguments();
  if (args.size() < 2) return cannot_run;
  static std::uint8_t tail[128];
  calls::Handle file = 0;
  std::uint16_t count = 0;
  if (calls::open_read_only(args[1], file) != 0 || calls::read(file, tail, sizeof tail, count) != 0)
    return cannot_run;
  calls::close(file);
  if (!keep_one_segment()) return cannot_run;
  const std::uint16_t segment = calls::own_segment();
  ExecBlock block{0,       static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(tail)),
                  segment, 0x5C,
                  segment, 0x6C,
                  segment};
  if (!execute(args[0], block)) return cannot_run;
  return child_status();
}
