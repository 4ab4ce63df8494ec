#pragma once
// Helpers for the renderer's tests: files in a directory of their own, the
// canvas of some bytes, the program run to its end, PNG images read back.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/vga_palette.hpp"
#include "render/canvas.hpp"
#include "render/input.hpp"
#include "render/output.hpp"
#include "render/platform.hpp"
#include "render/progress.hpp"
#include "support/tmux.hpp"

namespace glimvora::render::testing {

// A fresh directory, removed with the object.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/glimvora-render-test-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes `bytes` to the named file in the directory; returns its path.
  std::string write(const std::string& name, std::string_view bytes) const {
    const std::string p = file(name);
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string fixture(const std::string& name) {
  return std::string(GLIMVORA_SOURCE_DIR) + "/tests/fixtures/" + name;
}

// The rows a writer was given.
class CollectedRows final : public CanvasWriter {
 public:
  void write_row(std::span<const console::Cell> cells) override {
    rows.emplace_back(cells.begin(), cells.end());
  }
  void finish() override { finished = true; }
  std::vector<std::vector<console::Cell>> rows;
  bool finished = false;
};

// No terminal anywhere, and no signal handling.
class QuietPlatform final : public Platform {
 public:
  bool is_terminal(std::FILE*) override { return false; }
  bool text_is_utf8() override { return true; }
  void remove_on_signal(const char*) override {}
  void forget_temporary(const char*) override {}
};

// What a writer makes of a file's canvas, as written to a file.
template <class MakeWriter>
std::string written(const std::string& art_path, MakeWriter make_writer, CanvasOptions options = {}) {
  TempDir dir;
  QuietPlatform platform;
  {
    Outputs outputs(dir.file("out"), platform);
    auto writer = make_writer(outputs.open());
    Input input(art_path, platform);
    Progress quiet(stderr, false);
    render_canvas(input, options, *writer, quiet);
    outputs.commit_all();
  }
  return read_file(dir.file("out"));
}

// The canvas of a file.
inline std::vector<std::vector<console::Cell>> canvas_of_file(const std::string& path,
                                                              CanvasOptions options = {}) {
  QuietPlatform platform;
  Input input(path, platform);
  CollectedRows rows;
  Progress quiet(stderr, false);
  render_canvas(input, options, rows, quiet);
  EXPECT_TRUE(rows.finished);
  return rows.rows;
}
inline std::vector<std::vector<console::Cell>> canvas_of(std::string_view bytes, CanvasOptions options = {}) {
  TempDir dir;
  return canvas_of_file(dir.write("art.ans", bytes), options);
}

// A SAUCE record (and its comment block when there are comments), field by
// field; `comment_count` is what the record claims.
struct SauceFields {
  std::string title = "Title";
  std::string author = "Author";
  std::string group = "Group";
  std::string date = "19960504";
  std::uint8_t data_type = 1;
  std::uint8_t file_type = 1;
  std::uint16_t width = 80;
  std::uint16_t height = 25;
  std::uint8_t flags = 0;
  std::string font = "IBM VGA";
  std::vector<std::string> comments;
  int comment_count = -1;  // -1: the number of comments

  std::string record() const {
    std::string r(128, '\0');
    auto put = [&](std::size_t at, const std::string& text, std::size_t size, char pad) {
      for (std::size_t i = 0; i < size; ++i) r[at + i] = i < text.size() ? text[i] : pad;
    };
    put(0, "SAUCE00", 7, ' ');
    put(7, title, 35, ' ');
    put(42, author, 20, ' ');
    put(62, group, 20, ' ');
    put(82, date, 8, ' ');
    r[94] = static_cast<char>(data_type);
    r[95] = static_cast<char>(file_type);
    r[96] = static_cast<char>(width & 0xFF);
    r[97] = static_cast<char>(width >> 8);
    r[98] = static_cast<char>(height & 0xFF);
    r[99] = static_cast<char>(height >> 8);
    r[104] = static_cast<char>(comment_count < 0 ? comments.size() : static_cast<std::size_t>(comment_count));
    r[105] = static_cast<char>(flags);
    put(106, font, 22, '\0');
    std::string block;
    if (!comments.empty()) {
      block = "COMNT";
      for (const std::string& c : comments) block += c + std::string(64 - c.size(), ' ');
    }
    return block + r;
  }
};

// The glyphs of a row, trailing blanks removed.
inline std::string text_of(const std::vector<console::Cell>& row) {
  std::string s;
  for (const console::Cell c : row) s.push_back(static_cast<char>(c.glyph));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// A shell command run to its end in `directory`, standard input from
// /dev/null unless the command says otherwise; its output and errors.
struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};
inline std::string renderer() { return std::string(GLIMVORA_BINARY_DIR) + "/glimvora-render"; }
inline RunResult run_shell(const std::string& directory, const std::string& command) {
  const std::string out = directory + "/.stdout";
  const std::string err = directory + "/.stderr";
  const std::string line = "cd " + glimvora::testing::shell_quote(directory) + " && { " + command +
                           " ; } </dev/null >" + out + " 2>" + err;
  const int raw = std::system(line.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  r.out = read_file(out);
  r.err = read_file(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}
// The renderer with these arguments (as shell words).
inline RunResult run_renderer(const std::string& directory, const std::string& arguments) {
  return run_shell(directory, renderer() + " " + arguments);
}

// The names in a directory, dot files included.
inline std::vector<std::string> names_in(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(directory))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A PNG image as 8-bit RGB.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  std::uint32_t at(int x, int y) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
  }
};
inline Image read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << path << ": " << image.message;
    return {};
  }
  image.format = PNG_FORMAT_RGB;
  Image out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << path << ": " << image.message;
    return {};
  }
  return out;
}

// 0xRRGGBB of a palette colour.
inline std::uint32_t rgb_of(int colour) {
  const console::Rgb c = console::vga_palette[colour];
  return static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b);
}

}  // namespace glimvora::render::testing
