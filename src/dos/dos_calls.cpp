// int 21h: register values in, the carry flag and AX out. A set carry flag
// means failure, with DOS's error number in AX.
#include "dos/dos_calls.hpp"

namespace glimvora::dos::calls {

namespace {
struct Outcome {
  std::uint16_t ax;
  bool failed;
  std::uint16_t error() const { return failed ? ax : 0; }
};

// Function AH with AL, BX, CX and DS:DX as given.
Outcome call(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx, const void* dx) {
  std::uint16_t out;
  bool carry;
  asm volatile("int $0x21" : "=a"(out), "=@ccc"(carry) : "a"(ax), "b"(bx), "c"(cx), "d"(dx) : "memory");
  return {out, carry};
}
}  // namespace

std::uint16_t open_read_only(const char* name, Handle& handle) {
  // AL 00h: read access, compatibility sharing mode, inherited by children.
  const Outcome r = call(0x3D00, 0, 0, name);
  if (!r.failed) handle = r.ax;
  return r.error();
}

std::uint16_t read(Handle handle, void* buffer, std::uint16_t capacity, std::uint16_t& count) {
  const Outcome r = call(0x3F00, handle, capacity, buffer);
  count = r.failed ? 0 : r.ax;
  return r.error();
}

std::uint16_t write(Handle handle, const void* bytes, std::size_t count) {
  const Outcome r = call(0x4000, handle, static_cast<std::uint16_t>(count), bytes);
  return r.error();
}

std::uint16_t close(Handle handle) { return call(0x3E00, handle, 0, nullptr).error(); }

std::uint16_t delete_file(const char* name) { return call(0x4100, 0, 0, name).error(); }

std::uint16_t file_attributes(const char* name, std::uint16_t& attributes) {
  std::uint16_t ax, cx;
  bool carry;
  asm volatile("int $0x21" : "=a"(ax), "=c"(cx), "=@ccc"(carry) : "a"(0x4300), "d"(name) : "memory");
  attributes = cx;
  return carry ? ax : 0;
}

std::uint16_t device_information(Handle handle, std::uint16_t& information) {
  std::uint16_t ax, dx;
  bool carry;
  asm volatile("int $0x21" : "=a"(ax), "=d"(dx), "=@ccc"(carry) : "a"(0x4400), "b"(handle) : "memory");
  information = dx;
  return carry ? ax : 0;
}

FarPointer interrupt_vector(std::uint8_t number) {
  // ES:BX; ES is put back, since the compiled code takes ES = DS for granted.
  std::uint16_t segment, offset;
  asm volatile(
      "movw %%es, %%cx\n\t"
      "int $0x21\n\t"
      "movw %%es, %%dx\n\t"
      "movw %%cx, %%es"
      : "=b"(offset), "=d"(segment)
      : "a"(static_cast<std::uint16_t>(0x3500 | number))
      : "ecx", "memory");
  return {offset, segment};
}

void set_interrupt_vector(std::uint8_t number, FarPointer handler) {
  // DS:DX, with DS put back at once.
  asm volatile(
      "pushl %%ds\n\t"
      "movw %%bx, %%ds\n\t"
      "int $0x21\n\t"
      "popl %%ds"
      :
      : "a"(static_cast<std::uint16_t>(0x2500 | number)), "b"(handler.segment), "d"(handler.offset)
      : "memory");
}

std::uint16_t own_segment() {
  std::uint16_t segment;
  asm("movw %%cs, %0" : "=r"(segment));
  return segment;
}

void terminate(std::uint8_t status) {
  asm volatile("int $0x21" : : "a"(static_cast<std::uint16_t>(0x4C00 | status)));
  __builtin_unreachable();
}

}  // namespace glimvora::dos::calls
