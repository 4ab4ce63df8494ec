// The little a freestanding program must supply itself for the shared core:
// the memory functions the compiler calls, one-time allocation from a fixed
// arena, and nothing else. If the core starts to need more (a C library
// call, a part of the hosted C++ library, exceptions), the link fails.
#include <cstddef>

extern "C" {
void* memcpy(void* to, const void* from, std::size_t n) {
  auto* d = static_cast<unsigned char*>(to);
  const auto* s = static_cast<const unsigned char*>(from);
  while (n--) *d++ = *s++;
  return to;
}
void* memmove(void* to, const void* from, std::size_t n) {
  auto* d = static_cast<unsigned char*>(to);
  const auto* s = static_cast<const unsigned char*>(from);
  if (d < s) {
    while (n--) *d++ = *s++;
  } else {
    while (n--) d[n] = s[n];
  }
  return to;
}
void* memset(void* to, int value, std::size_t n) {
  auto* d = static_cast<unsigned char*>(to);
  while (n--) *d++ = static_cast<unsigned char>(value);
  return to;
}
int memcmp(const void* a, const void* b, std::size_t n) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  for (; n; --n, ++x, ++y)
    if (*x != *y) return *x - *y;
  return 0;
}
// A pure virtual function called: cannot happen in a correct program.
void __cxa_pure_virtual() {
  for (;;) {
  }
}
}

namespace {
alignas(16) unsigned char arena[16384];
std::size_t used = 0;
}  // namespace

// The console's cells are the one allocation; an arena too small for them
// stops the program rather than hand out memory past its end.
void* operator new(std::size_t size) {
  const std::size_t rounded = (size + 15) & ~std::size_t{15};
  if (rounded > sizeof arena - used) __builtin_trap();
  void* p = arena + used;
  used += rounded;
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void*) noexcept {}
void operator delete(void*, std::size_t) noexcept {}
void operator delete[](void*) noexcept {}
void operator delete[](void*, std::size_t) noexcept {}
