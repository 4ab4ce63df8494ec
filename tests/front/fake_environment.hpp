#pragma once
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "front/environment.hpp"

namespace glimvora::testing {

// Files in memory, with a log of what the run did to them.
class FakeEnvironment final : public front::Environment {
 public:
  struct File {
    std::string bytes;
    front::FileIdentity identity{front::FileKind::Regular, 1, 0};
    int read_error = 0;  // errno of every read once `good_reads` were served
    int good_reads = 0;
    int close_error = 0;
    int delete_error = 0;
    bool ready = true;      // reads never block
    bool keyboard = false;  // the keyboard's own terminal
    bool link = false;      // the name is a symbolic link to the file
  };

  File& add(const std::string& name, std::string bytes = {}) {
    File& f = files[name];
    f.bytes = std::move(bytes);
    f.identity.inode = ++last_inode_;
    return f;
  }

  int open_input(const char* name) override {
    opened.emplace_back(name);
    const auto it = files.find(opened.back());
    if (it == files.end()) return ENOENT;
    input_ = &it->second;
    offset_ = 0;
    reads_ = 0;
    is_open = true;
    return 0;
  }
  int input_identity(front::FileIdentity& identity) override {
    identity = input_->identity;
    return 0;
  }
  bool input_is_keyboard() override { return input_->keyboard; }
  bool input_ready() override { return input_->ready; }
  long read_input(std::uint8_t* buffer, std::size_t capacity) override {
    read_sizes.push_back(capacity);
    if (on_read) on_read();
    if (input_->read_error != 0 && reads_ >= input_->good_reads) return -input_->read_error;
    ++reads_;
    const std::size_t n = std::min(capacity, input_->bytes.size() - offset_);
    std::memcpy(buffer, input_->bytes.data() + offset_, n);
    offset_ += n;
    return static_cast<long>(n);
  }
  int close_input() override {
    const int error = input_->close_error;
    is_open = false;
    ++closes;
    if (on_close) on_close();  // may remove the file
    return error;
  }
  // The name as it stands now: the file may have gone or been replaced
  // since the open.
  int identify_opened_name(front::FileIdentity& identity) override {
    const auto it = files.find(opened.back());
    if (it == files.end()) return ENOENT;
    identity = it->second.identity;
    if (it->second.link) identity = {front::FileKind::Link, 1, identity.inode + 50000};
    return 0;
  }
  int delete_opened_name() override {
    const std::string& name = opened.back();
    deleted.push_back(name);
    const auto it = files.find(name);
    if (it == files.end()) return ENOENT;
    if (it->second.delete_error != 0) return it->second.delete_error;
    files.erase(it);
    return 0;
  }
  bool text_is_utf8() override { return utf8; }
  std::string_view error_text(int error) override { return std::strerror(error); }

  std::map<std::string, File> files;  // "" is standard input
  std::vector<std::string> opened;    // the names, in the order opened
  std::vector<std::string> deleted;   // every attempt, successful or not
  std::vector<std::size_t> read_sizes;
  int closes = 0;
  std::function<void()> on_close;  // for changes while the run waits
  std::function<void()> on_read;
  bool is_open = false;
  bool utf8 = true;  // how the error lines are read

 private:
  File* input_ = nullptr;
  std::size_t offset_ = 0;
  int reads_ = 0;
  std::uint64_t last_inode_ = 100;
};

}  // namespace glimvora::testing
