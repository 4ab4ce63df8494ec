#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "render/canvas.hpp"
#include "render/cell_painter.hpp"
#include "render/output.hpp"

namespace glimvora::render {

struct PngOptions {
  bool nine_pixel = false;
  int scale = 1;
  bool split = false;  // a picture too tall for one image as several
  console::BitSeven bit_seven = console::BitSeven::Blink;
};

// The tallest image written: PNG itself allows far more, but image viewers
// and libraries keep sizes in 16 bits or refuse larger ones.
inline constexpr std::int64_t png_height_limit = 65535;

// The canvas as a PNG image (or, split, several) in the VGA palette, 16
// colours of 4 bits a pixel, written a pixel row at a time.
class PngWriter final : public CanvasWriter {
 public:
  PngWriter(Outputs& outputs, const PsfFont& font, const PngOptions& options);
  ~PngWriter() override;

  bool needs_row_count() const override { return true; }
  // Throws RenderError when the picture is too tall and not to be split.
  void begin(std::int64_t rows) override;
  void write_row(std::span<const console::Cell> cells) override;
  void finish() override;

 private:
  class Image;
  void next_image();

  Outputs& outputs_;
  PngOptions options_;
  CellPainter painter_;
  std::vector<std::uint8_t> pixels_;
  std::int64_t rows_ = 0;
  std::int64_t rows_per_image_ = 0;
  std::size_t images_ = 0;
  std::size_t image_number_ = 0;
  std::int64_t rows_in_image_ = 0;
  std::unique_ptr<Image> image_;
};

}  // namespace glimvora::render
