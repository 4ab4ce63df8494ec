#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "render/platform.hpp"

namespace glimvora::render {

// One file being written. A regular file (or a name not taken yet) is
// written under a temporary name beside it and renamed to its own name only
// once it is whole, so no half-written picture ever stands under the final
// name; through a symbolic link, the file it names is the one replaced.
// What is neither (a device such as /dev/null, a FIFO) is never replaced:
// it is written in place, as standard output is, as the output goes.
class Output {
 public:
  // An empty path is standard output. Throws RenderError.
  Output(const std::string& path, Platform& platform);
  ~Output();  // an output not committed is removed
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // False on failure, the errno kept for error(); nothing is written after one.
  bool write(const void* data, std::size_t size);
  void write_or_throw(const void* data, std::size_t size) {
    if (!write(data, size)) fail();
  }
  void write_or_throw(const std::string& text) { write_or_throw(text.data(), text.size()); }
  // Everything written and closed (once; later calls do nothing): throws
  // RenderError if not.
  void close();
  // The temporary file takes its own name (after close()).
  void commit();

  const std::string& name() const { return name_; }
  bool ok() const { return error_ == 0; }
  // "cannot write NAME: reason" for the failure so far.
  std::string failure() const;
  [[noreturn]] void fail() const;

 private:
  void discard();

  enum class Kind : std::uint8_t { StandardOutput, InPlace, Replaced };
  Kind kind_ = Kind::StandardOutput;
  std::string path_;  // the file replaced, links followed
  std::string name_;  // for messages
  std::string temporary_;
  Platform& platform_;
  std::FILE* file_ = nullptr;
  int error_ = 0;
  bool committed_ = false;
};

// The outputs of one run: one file, or several parts of one picture. All are
// renamed together once every one is whole; none is, if any fails.
class Outputs {
 public:
  Outputs(std::string path, Platform& platform) : path_(std::move(path)), platform_(platform) {}

  Output& open();  // the output, for a single file
  // Part `part` (1-based) of `parts`: "art.png" gives "art-1.png" ...,
  // numbered with as many digits as the count has.
  Output& open_part(std::size_t part, std::size_t parts);
  void commit_all();

  // The name for messages.
  std::string name() const { return path_.empty() ? "standard output" : shown_name(path_, platform_); }
  static std::string part_name(const std::string& path, std::size_t part, std::size_t parts);

 private:
  std::string path_;
  Platform& platform_;
  std::vector<std::unique_ptr<Output>> outputs_;
};

}  // namespace glimvora::render
