/*
 * Turns rows of 80 text cells into PNG pixel rows through libpng. begin works out how many images
 * are needed, next_image moves from one to the next, and write_row paints each glyph line into one
 * reused buffer before sending it on. finish must be called to end the last image. Image turns
 * libpng's long jumps into false returns and those into RenderError. The files are closed here but
 * not committed; that is left to the user of Outputs.
 */
#include "render/png_writer.hpp"

#include <png.h>

#include <csetjmp>
#include <string>

#include "console/vga_palette.hpp"
#include "render/render_error.hpp"

namespace glimvora::render {

// One PNG file being written. libpng reports errors by a long jump back to
// the call that set it up: each call into it sets the jump and holds nothing
// that needs a destructor.
class PngWriter::Image {
 public:
  Image(Output& output, int width, int height) : output_(output) {
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, &Image::on_error, &Image::on_warning);
    if (png_) info_ = png_create_info_struct(png_);
    if (!png_ || !info_ || !start(width, height)) {
      const std::string why = reason();
      // A constructor that throws runs no destructor, so the structures are freed here; either may
      // still be null.
      png_destroy_write_struct(&png_, &info_);
      throw RenderError(why);
    }
  }
  ~Image() { png_destroy_write_struct(&png_, &info_); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  void row(const std::uint8_t* pixels) {
    // Thrown only after the jump has landed in write_row and returned, so no exception passes
    // through libpng's C frames.
    if (!write_row(pixels)) throw RenderError(reason());
  }
  // The image ends and its file is closed: a split picture keeps no more
  // than one file open.
  void end() {
    if (!write_end()) throw RenderError(reason());
    output_.close();
  }

 private:
  bool start(int width, int height) {
    // setjmp gives 0 at first and non-zero when libpng jumps back. The target is valid only while
    // this function runs, so write_row and write_end set their own.
    if (setjmp(png_jmpbuf(png_))) return false;
    png_set_write_fn(png_, this, &Image::on_write, &Image::on_flush);
    png_set_IHDR(png_, info_, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i)
      palette[i] = {console::vga_palette[i].r, console::vga_palette[i].g, console::vga_palette[i].b};
    png_set_PLTE(png_, info_, palette, 16);
    // Rows of a palette image compress best unfiltered.
    png_set_filter(png_, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png_, info_);
    png_set_packing(png_);  // rows come one pixel a byte
    return true;
  }
  bool write_row(const std::uint8_t* pixels) {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_write_row(png_, pixels);
    return true;
  }
  bool write_end() {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_write_end(png_, info_);
    return true;
  }
  // Why the last call failed: the output's own failure, or libpng's message.
  std::string reason() const {
    // The output comes first because libpng would only say "write failed", without the system's
    // reason. An empty message means that creation failed without calling on_error.
    if (!output_.ok()) return output_.failure();
    return "cannot write " + output_.name() + ": " + (message_[0] ? message_ : "out of memory");
  }

  static void on_write(png_structp png, png_bytep data, png_size_t size) {
    auto* self = static_cast<Image*>(png_get_io_ptr(png));
    // png_error does not return: it calls on_error, which jumps.
    if (!self->output_.write(data, size)) png_error(png, "write failed");
  }
  // Nothing to do, as Output::close() flushes.
  static void on_flush(png_structp) {}
  static void on_error(png_structp png, png_const_charp message) {
    auto* self = static_cast<Image*>(png_get_error_ptr(png));
    // The text is copied into a member because it must outlive the jump; longer messages are cut
    // to 127 characters.
    std::snprintf(self->message_, sizeof self->message_, "%s", message);
    png_longjmp(png, 1);
  }
  static void on_warning(png_structp, png_const_charp) {}

  Output& output_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  char message_[128] = {};
};

PngWriter::PngWriter(Outputs& outputs, const PsfFont& font, const PngOptions& options)
    : outputs_(outputs),
      options_(options),
      painter_(font, options.nine_pixel, options.scale, options.bit_seven) {}

PngWriter::~PngWriter() = default;

void PngWriter::begin(std::int64_t rows) {
  rows_ = rows;
  const std::int64_t row_height = static_cast<std::int64_t>(painter_.glyph_rows()) * options_.scale;
  const std::int64_t height = rows * row_height;
  // With 16-row glyphs at scale 2 a text row is 32 pixels, so 65535 / 32 gives 2047 whole rows per
  // image. A text row is never divided between images.
  rows_per_image_ = png_height_limit / row_height;
  if (height > png_height_limit && !options_.split)
    throw RenderError(outputs_.name() + ": the picture would be " + std::to_string(height) +
                      " pixels tall, more than the " + std::to_string(png_height_limit) +
                      " image viewers can be relied on to show; --split writes it as several images, "
                      "--screen the last screen only");
  if (height <= png_height_limit) rows_per_image_ = rows;
  // Rounds up: 5000 rows at 2047 per image make 3 images, the last with 906 rows. rows must be at
  // least 1, since for a picture that fits it is also the divisor.
  images_ = static_cast<std::size_t>((rows + rows_per_image_ - 1) / rows_per_image_);
  pixels_.assign(std::size_t{80} * static_cast<std::size_t>(painter_.cell_width()), 0);
  next_image();
}

void PngWriter::next_image() {
  if (image_) image_->end();
  ++image_number_;
  const std::int64_t left = rows_ - static_cast<std::int64_t>(image_number_ - 1) * rows_per_image_;
  const std::int64_t rows = left < rows_per_image_ ? left : rows_per_image_;
  // The reference stays valid when further parts are added, because Outputs holds each Output
  // through a unique_ptr.
  Output& output = outputs_.open_part(image_number_, images_);
  image_.reset();
  image_ = std::make_unique<Image>(output, 80 * painter_.cell_width(),
                                   static_cast<int>(rows * painter_.glyph_rows() * options_.scale));
  rows_in_image_ = 0;
}

void PngWriter::write_row(std::span<const console::Cell> cells) {
  // Checked before a row rather than after one, so a picture that exactly fills its last image
  // does not open an empty one.
  if (rows_in_image_ == rows_per_image_) next_image();
  for (int y = 0; y < painter_.glyph_rows(); ++y) {
    painter_.paint(cells, y, pixels_.data());
    // Vertical scaling: the same painted line is sent scale times.
    for (int s = 0; s < options_.scale; ++s) image_->row(pixels_.data());
  }
  ++rows_in_image_;
}

void PngWriter::finish() {
  // Resetting image_ afterwards makes a second finish() do nothing.
  if (image_) image_->end();
  image_.reset();
}

}  // namespace glimvora::render
