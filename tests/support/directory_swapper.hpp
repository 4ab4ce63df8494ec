#pragma once
// The attack on delete mode through the path: in a directory, "up" is a
// directory and "swap" a symbolic link to another one; while active, a
// thread exchanges the two names (renameat2 with RENAME_EXCHANGE) as fast as
// it can, so a name through "up" reaches either directory from one moment
// to the next.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace glimvora::testing {

class DirectorySwapper {
 public:
  explicit DirectorySwapper(const std::string& dir) : dir_fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY)) {
    thread_ = std::thread([this] {
      while (!quit_) {
        if (!active_) {
          std::this_thread::yield();
          continue;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (active_ && exchange()) ++swaps_;
      }
    });
  }
  ~DirectorySwapper() {
    quit_ = true;
    thread_.join();
    ::close(dir_fd_);
  }
  DirectorySwapper(const DirectorySwapper&) = delete;
  DirectorySwapper& operator=(const DirectorySwapper&) = delete;

  // Empty when the file system under `dir` (holding "up" and "swap") can
  // exchange names; else why not.
  static std::string unavailable(const std::string& dir) {
    DirectorySwapper probe(dir);
    if (probe.exchange() && probe.exchange()) return "";
    return std::string("renameat2(RENAME_EXCHANGE) fails here: ") + std::strerror(errno);
  }

  void start() { active_ = true; }
  // Stops between two exchanges, with "up" the directory again.
  void stop() {
    active_ = false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (swaps_ % 2 != 0 && exchange()) ++swaps_;
  }
  long swaps() const { return swaps_; }
  // Waits until `count` more exchanges have been made; false if they do not
  // come within a second.
  bool await_swaps(long count) const {
    const long target = swaps_ + count;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (swaps_ < target)
      if (std::chrono::steady_clock::now() > deadline) return false;
    return true;
  }

 private:
  bool exchange() { return ::renameat2(dir_fd_, "up", dir_fd_, "swap", RENAME_EXCHANGE) == 0; }

  int dir_fd_;
  std::mutex mutex_;
  std::atomic<bool> active_{false};
  std::atomic<bool> quit_{false};
  std::atomic<long> swaps_{0};
  std::thread thread_;
};

}  // namespace glimvora::testing
