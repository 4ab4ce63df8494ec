#pragma once
#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>

#include "vt/output_sink.hpp"

namespace glimvora::vt {

// Terminal output on its way to the sink: collected in memory and handed
// over in pieces of at least `threshold` bytes, so a megabyte of art costs
// a few hundred writes.
//
// The writer composes its output in place a step at a time (a row, a
// cursor move), without a check per byte. Before each step it calls
// make_room, which hands everything over once the threshold is reached, so
// a step starts below the threshold, and the `headroom` past it holds the
// longest step, bytes that fixed-size copies write past their end
// included. Debug builds check each step against the room left.
class OutputBuffer {
 public:
  OutputBuffer(OutputSink& sink, std::size_t threshold, std::size_t headroom)
      : sink_(sink),
        threshold_(threshold),
        capacity_(threshold + headroom),
        data_(std::make_unique<char[]>(capacity_)) {}

  bool over_threshold() const { return size_ >= threshold_; }
  void make_room() {
    if (over_threshold()) drain();
  }
  // Everything collected, to the sink.
  void drain() {
    if (size_ == 0) return;
    const std::size_t n = size_;
    size_ = 0;  // a lost output is not tried again
    sink_.write(data_.get(), n);
  }

  void append(const char* text, std::size_t length) {
    std::memcpy(room(length), text, length);
    size_ += length;
  }
  void append_repeated(char byte, std::size_t count) {
    std::memset(room(count), byte, count);
    size_ += count;
  }
  // Where a step that touches at most `most` bytes writes; advance_to then
  // takes the end of what it wrote.
  char* room([[maybe_unused]] std::size_t most) {
    assert(most <= capacity_ - size_ && "a step longer than the room the buffer keeps for it");
    return end();
  }
  char* end() { return data_.get() + size_; }
  void advance_to(char* to) {
    assert(to >= data_.get() + size_ && to <= data_.get() + capacity_);
    size_ = static_cast<std::size_t>(to - data_.get());
  }

 private:
  OutputSink& sink_;
  std::size_t threshold_;
  std::size_t capacity_;
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

}  // namespace glimvora::vt
