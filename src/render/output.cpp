/*
 * Carries bytes through stdio to standard output, to an existing special file, or to a temporary
 * file that is later renamed. The calls go write, close, commit; an Output destroyed before its
 * commit deletes its temporary file. A failed write leaves its errno in error_, which blocks
 * further writes and supplies the reason in the exception. Outputs owns the files of a run and
 * closes them all before it renames the first.
 */
#include "render/output.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "render/render_error.hpp"

namespace glimvora::render {

namespace {

// A name beside the final one that nothing else uses, created exclusively.
std::FILE* create_temporary(const std::string& path, std::string& temporary) {
  const std::filesystem::path final_path(path);
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, ".%08x.part", static_cast<unsigned>(random()));
    std::string hidden = ".";
    hidden += final_path.filename().string();
    hidden += name;
    // The same directory keeps both names on one file system, which rename needs. "art.png"
    // becomes something like ".art.png.1a2b3c4d.part".
    temporary = (final_path.parent_path() / hidden).string();
    // The "x" mode fails if the name exists, so no file is overwritten. Only that clash is worth
    // another random name.
    if (std::FILE* f = std::fopen(temporary.c_str(), "wbx")) return f;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

}  // namespace

Output::Output(const std::string& path, Platform& platform)
    : name_(path.empty() ? "standard output" : shown_name(path, platform)), platform_(platform) {
  if (path.empty()) {
    file_ = stdout;
    return;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  // Renaming onto a symbolic link would replace the link itself, so its target is found first.
  path_ = fs::is_symlink(path, ec) ? fs::weakly_canonical(path, ec).string() : path;
  if (ec) path_ = path;
  const fs::file_status status = fs::status(path_, ec);
  if (fs::is_directory(status)) throw RenderError("cannot write " + name_ + ": it is a directory");
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    kind_ = Kind::InPlace;
    file_ = std::fopen(path_.c_str(), "wb");
  } else {
    kind_ = Kind::Replaced;
    file_ = create_temporary(path_, temporary_);
    if (file_) platform_.remove_on_signal(temporary_.c_str());
  }
  if (!file_) throw RenderError(system_reason("cannot write " + name_, errno));
}

Output::~Output() {
  if (!committed_) discard();
}

bool Output::write(const void* data, std::size_t size) {
  if (error_ != 0) return false;
  if (std::fwrite(data, 1, size, file_) == size) return true;
  // error_ must not be 0 after a failure, hence EIO when errno says nothing.
  error_ = errno != 0 ? errno : EIO;
  return false;
}

void Output::close() {
  if (!file_) return;  // closed before
  // Buffered bytes may fail only now. Standard output is flushed too, though it is not closed.
  if (error_ == 0 && std::fflush(file_) != 0) error_ = errno != 0 ? errno : EIO;
  if (error_ == 0 && std::ferror(file_)) error_ = EIO;
  std::FILE* f = file_;
  // Cleared before fclose, so that discard() cannot close the stream again after a throw.
  file_ = nullptr;
  if (kind_ != Kind::StandardOutput && std::fclose(f) != 0 && error_ == 0) error_ = errno != 0 ? errno : EIO;
  if (error_ != 0) fail();
}

void Output::commit() {
  if (kind_ == Kind::Replaced && std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error_ = errno;
    fail();
  }
  committed_ = true;
  if (kind_ == Kind::Replaced) platform_.forget_temporary(temporary_.c_str());
}

std::string Output::failure() const {
  return system_reason("cannot write " + name_, error_ != 0 ? error_ : EIO);
}

void Output::fail() const { throw RenderError(failure()); }

void Output::discard() {
  if (kind_ == Kind::StandardOutput) return;
  // A file written in place is only closed; the bytes already sent stay there.
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (kind_ == Kind::Replaced) {
    std::remove(temporary_.c_str());
    platform_.forget_temporary(temporary_.c_str());
  }
}

Output& Outputs::open() {
  outputs_.push_back(std::make_unique<Output>(path_, platform_));
  return *outputs_.back();
}

Output& Outputs::open_part(std::size_t part, std::size_t parts) {
  outputs_.push_back(std::make_unique<Output>(part_name(path_, part, parts), platform_));
  return *outputs_.back();
}

void Outputs::commit_all() {
  // Closing can still fail, for instance on a full disk, so it is done for all files before any
  // takes its final name.
  for (auto& o : outputs_) o->close();
  for (auto& o : outputs_) o->commit();
}

std::string Outputs::part_name(const std::string& path, std::size_t part, std::size_t parts) {
  if (parts <= 1) return path;
  const std::string count = std::to_string(parts);
  std::string number = std::to_string(part);
  // Part 3 of 12 becomes "03". part must not exceed parts, or the unsigned subtraction could wrap.
  number.insert(0, count.size() - number.size(), '0');
  const auto slash = path.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  const auto dot = path.rfind('.');
  const bool has_extension = dot != std::string::npos && dot > base;  // ".png" alone is a name
  if (!has_extension) return path + "-" + number;
  return path.substr(0, dot) + "-" + number + path.substr(dot);
}

}  // namespace glimvora::render
