#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "front/input_source.hpp"
#include "render/platform.hpp"
#include "render/sauce.hpp"

namespace glimvora::render {

// The file to render, open and seekable, with its SAUCE looked up. Standard
// input that cannot be read twice (a pipe, a terminal) is first copied to an
// unnamed temporary file: the SAUCE record is at its end and the picture may
// be made twice (once to count its rows).
class Input final : public front::InputSource {
 public:
  // An empty path is standard input. Throws RenderError.
  Input(const std::string& path, Platform& platform);
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The name for messages: the path, or "standard input".
  const std::string& name() const { return name_; }
  const SauceLookup& sauce() const { return sauce_; }
  // Bytes before the SAUCE block, if there is a sound one; else the file's size.
  std::uint64_t art_size() const { return art_size_; }

  // Back to the art's start, for the read loop (front::stream_input),
  // which then reads it as the viewer reads a file: reads stop where a
  // sound SAUCE block begins. Throws RenderError.
  void rewind();
  bool input_ready() override { return true; }
  long read_input(std::uint8_t* buffer, std::size_t capacity) override;
  [[noreturn]] void read_failed(int error) const;

 private:
  std::string name_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> owned_{nullptr, &std::fclose};
  std::FILE* file_ = nullptr;  // owned_, or standard input itself
  long start_ = 0;             // where the art begins in it
  std::uint64_t size_ = 0;     // bytes from there to the end
  std::uint64_t art_size_ = 0;
  std::uint64_t read_ = 0;  // of the art, since the rewind
  SauceLookup sauce_;
};

}  // namespace glimvora::render
