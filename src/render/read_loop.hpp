#pragma once
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace glimvora::render {

inline constexpr std::size_t block_size = 128;
inline constexpr std::uint8_t end_of_file = 26;  // Ctrl-Z: nothing after it counts

// Hands the file's bytes to feed(bytes, count) as the viewer reads them:
// blocks of 128 bytes; nothing from the first byte 26 on, and no read after
// the block that held it. It also stops after `limit` bytes (where a SAUCE
// block begins). Returns 0, or the errno of a failed read.
template <class Feed>
int read_art(std::FILE* file, std::uint64_t limit, Feed&& feed) {
  std::array<std::uint8_t, block_size> block;
  std::uint64_t done = 0;
  while (done < limit) {
    const std::size_t want =
        limit - done < block.size() ? static_cast<std::size_t>(limit - done) : block.size();
    const std::size_t count = std::fread(block.data(), 1, want, file);
    if (count == 0) return std::ferror(file) ? (errno != 0 ? errno : EIO) : 0;
    done += count;
    const void* stop = std::memchr(block.data(), end_of_file, count);
    const std::size_t used =
        stop ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(stop) - block.data()) : count;
    feed(block.data(), used);
    if (stop) return 0;
  }
  return 0;
}

}  // namespace glimvora::render
