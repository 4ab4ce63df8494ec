// What the compiled C++ code expects of a C and C++ library: the memory
// functions, operator new over the heap, the handful of helpers of the
// compiler's own support library, and the calls a library would make when
// something is beyond repair.
#include "dos/runtime.hpp"

#include <new>

#include "dos/dos_calls.hpp"

extern "C" char __bss_end[];

namespace glimvora::dos::runtime {

namespace {
char* heap_next = nullptr;
char* heap_end = nullptr;
void (*end_hook)() = nullptr;

std::size_t length_of(const char* text) {
  std::size_t n = 0;
  while (text[n] != '\0') ++n;
  return n;
}
}  // namespace

void start_heap() {
  std::uintptr_t stack;
  asm volatile("movl %%esp, %0" : "=r"(stack));
  const auto start = (reinterpret_cast<std::uintptr_t>(__bss_end) + 3u) & ~std::uintptr_t{3};
  heap_next = reinterpret_cast<char*>(start);
  heap_end = stack > start + stack_reserve ? reinterpret_cast<char*>(stack - stack_reserve) : heap_next;
}

std::size_t heap_left() { return static_cast<std::size_t>(heap_end - heap_next); }

void on_end(void (*hook)()) { end_hook = hook; }

void end_program(std::uint8_t status) {
  if (end_hook) end_hook();
  calls::terminate(status);
}

void fatal(const char* text, std::uint8_t status) {
  calls::write(calls::standard_output, text, length_of(text));
  calls::write(calls::standard_output, "\r\n", 2);
  end_program(status);
}

}  // namespace glimvora::dos::runtime

using glimvora::dos::runtime::fatal;

void* operator new(std::size_t size) {
  using namespace glimvora::dos::runtime;
  size = (size + 3u) & ~std::size_t{3};
  if (size > heap_left()) fatal("Not enough memory", 8);  // DOS's own number for it
  void* block = heap_next;
  heap_next += size;
  return block;
}
void* operator new[](std::size_t size) { return operator new(size); }
// Blocks live until the end of the program.
void operator delete(void*) noexcept {}
void operator delete(void*, std::size_t) noexcept {}
void operator delete[](void*) noexcept {}
void operator delete[](void*, std::size_t) noexcept {}

extern "C" {

// The string instructions, forwards (the start-up clears the direction flag).
void* memcpy(void* to, const void* from, std::size_t n) {
  void* d = to;
  asm volatile("rep movsb" : "+D"(d), "+S"(from), "+c"(n) : : "memory");
  return to;
}

void* memmove(void* to, const void* from, std::size_t n) {
  auto* d = static_cast<unsigned char*>(to);
  const auto* s = static_cast<const unsigned char*>(from);
  if (d <= s || d >= s + n) return memcpy(to, from, n);
  while (n--) d[n] = s[n];
  return to;
}

void* memset(void* to, int value, std::size_t n) {
  void* d = to;
  asm volatile("rep stosb" : "+D"(d), "+c"(n) : "a"(value) : "memory");
  return to;
}

int memcmp(const void* a, const void* b, std::size_t n) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  for (; n; --n, ++x, ++y)
    if (*x != *y) return *x < *y ? -1 : 1;
  return 0;
}

void* memchr(const void* s, int c, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(s);
  for (; n; --n, ++p)
    if (*p == static_cast<unsigned char>(c)) return const_cast<unsigned char*>(p);
  return nullptr;
}

std::size_t strlen(const char* s) {
  std::size_t n = 0;
  while (s[n]) ++n;
  return n;
}

// The trailing zero bits of a 64-bit word, which the compiler calls for
// std::countr_zero on one; never called with 0.
int __ctzdi2(unsigned long long x) {
  const auto low = static_cast<unsigned>(x);
  return low ? __builtin_ctz(low) : 32 + __builtin_ctz(static_cast<unsigned>(x >> 32));
}

// Static objects are never destroyed: the program ends through DOS.
void* __dso_handle = nullptr;
int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }
void __cxa_pure_virtual() { fatal("Pure virtual call", 255); }
}

namespace std {
void __throw_bad_alloc() { fatal("Not enough memory", 8); }
void __throw_length_error(const char*) { fatal("Not enough memory", 8); }
void __throw_bad_array_new_length() { fatal("Not enough memory", 8); }
void __throw_logic_error(const char*) { fatal("Internal error", 255); }
}  // namespace std
