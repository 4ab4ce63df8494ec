#pragma once
#include <cstddef>
#include <cstdint>

// The DOS services the program uses (int 21h). Every call that can fail
// gives DOS's error number, or 0 for success.
namespace glimvora::dos::calls {

using Handle = std::uint16_t;
constexpr Handle standard_input = 0;
constexpr Handle standard_output = 1;
constexpr Handle standard_error = 2;

// Opens an existing file for reading only, in the compatibility sharing
// mode. `name` ends with a NUL byte.
std::uint16_t open_read_only(const char* name, Handle& handle);
// Reads up to `capacity` bytes: `count` is 0 at the end of the file.
std::uint16_t read(Handle handle, void* buffer, std::uint16_t capacity, std::uint16_t& count);
std::uint16_t write(Handle handle, const void* bytes, std::size_t count);
std::uint16_t close(Handle handle);
std::uint16_t delete_file(const char* name);

// The attribute bits of a named file or directory (function 43h).
constexpr std::uint16_t directory_attribute = 0x10;
std::uint16_t file_attributes(const char* name, std::uint16_t& attributes);
// The device information word of an open handle (IOCTL 00h); bit 7 set
// means a character device, clear a disk file.
constexpr std::uint16_t character_device = 0x80;
std::uint16_t device_information(Handle handle, std::uint16_t& information);

struct FarPointer {
  std::uint16_t offset = 0;
  std::uint16_t segment = 0;
};
FarPointer interrupt_vector(std::uint8_t number);
void set_interrupt_vector(std::uint8_t number, FarPointer handler);
// The segment the program runs in (its program segment prefix).
std::uint16_t own_segment();

[[noreturn]] void terminate(std::uint8_t status);

}  // namespace glimvora::dos::calls
