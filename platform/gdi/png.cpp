// PNG reading and writing on libpng. libpng reports errors by longjmp; the jump lands in the one
// frame that called setjmp, and only libpng's C frames and plain data lie between, so nothing
// is skipped that needs destroying. The message is kept and thrown from outside that frame.
#include "platform/gdi/png.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <png.h>

namespace gdi {
namespace {

// Larger images are refused when read: no golden image or frame comes near this.
constexpr std::uint32_t kMaxSide = 1u << 13;

// The result of fclose is dropped here, which is why WritePng flushes and checks for itself before
// the file closes.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A fixed array, so OnError can fill it without allocating. It starts empty, and text still empty
// after a failure means libpng reported no message.
struct ErrorText {
  char text[256] = {};
};

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
  // Copied before the jump because the message may lie in a stack frame that the jump discards;
  // anything beyond 255 characters is cut.
  std::snprintf(error->text, sizeof error->text, "%s", message);
  // Control resumes at the setjmp in RunWrite or RunRead, which then returns false.
  png_longjmp(png, 1);
}

// Passing an empty handler keeps libpng from printing warnings to stderr, as its default does.
void OnWarning(png_structp, png_const_charp) {}

[[noreturn]] void Fail(const std::string& path, const std::string& fault) {
  throw std::runtime_error(path + ": " + fault);
}

File Open(const std::string& path, const char* mode) {
  File file(std::fopen(path.c_str(), mode));
  if (!file) Fail(path, std::string("cannot open the file (") + (mode[0] == 'w' ? "write" : "read") + ")");
  return file;
}

// Borrows the caller's pixels, which must stay valid until RunWrite returns.
struct WriteJob {
  int width, height, channels, level;
  const std::uint8_t* pixels;
};

bool RunWrite(png_structp png, png_infop info, std::FILE* file, const WriteJob& job) {
  // Must come before the libpng calls below, since an error in one of them jumps back here. The
  // second return is non-zero and leaves at once, reading no local changed in between.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_compression_level(png, job.level);
  png_set_IHDR(png, info, static_cast<png_uint_32>(job.width), static_cast<png_uint_32>(job.height), 8,
               job.channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Widened before multiplying so that large images do not overflow int; 10 RGB pixels give 30
  // bytes, with no padding between rows.
  const std::size_t stride = static_cast<std::size_t>(job.width) * job.channels;
  for (int y = 0; y < job.height; ++y) png_write_row(png, job.pixels + stride * y);
  png_write_end(png, nullptr);
  return true;
}

// Asks libpng for 8-bit RGB or RGBA whatever the file holds.
void RequestRgb8(png_structp png, png_infop info) {
  const png_byte type = png_get_color_type(png, info);
  png_set_strip_16(png);
  // Spreads 1-, 2- and 4-bit samples to one byte each, so that every sample has its own byte.
  png_set_packing(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Turns a transparent colour or palette alpha into a real alpha channel, which makes RunRead see
  // four channels.
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  png_set_interlace_handling(png);
  // Has to follow the requests above: it applies them to info, from which RunRead then takes the
  // channel count.
  png_read_update_info(png, info);
}

// The image belongs to ReadPng's frame, so a jump out of libpng does not skip the destruction of
// its pixel vector.
bool RunRead(png_structp png, png_infop info, std::FILE* file, PngImage& image) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  // Set before the header is read, so an image wider or taller than 8192 fails in png_read_info,
  // before any pixels are allocated.
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  RequestRgb8(png, info);
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  image.format = png_get_channels(png, info) == 4 ? PngFormat::Rgba : PngFormat::Rgb;
  const std::size_t stride = static_cast<std::size_t>(image.width) * ChannelsOf(image.format);
  image.pixels.resize(stride * image.height);
  // One pass for a plain file, seven for an interlaced one. Each pass visits every row again and
  // adds its pixels to what earlier passes left, so the same buffer must be used throughout.
  for (int pass = png_set_interlace_handling(png); pass > 0; --pass) {
    for (int y = 0; y < image.height; ++y) png_read_row(png, image.pixels.data() + stride * y, nullptr);
  }
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

void WritePng(const std::string& path, int width, int height, PngFormat format, std::span<const std::uint8_t> pixels,
              int compressionLevel) {
  const int channels = ChannelsOf(format);
  // Both argument checks come before Open, whose "wb" mode would already have emptied an existing
  // file.
  if (width <= 0 || height <= 0) Fail(path, "cannot write an empty image");
  // A longer span is accepted and its tail ignored; 640 x 480 RGBA needs 1,228,800 bytes.
  if (pixels.size() < static_cast<std::size_t>(width) * height * channels) Fail(path, "fewer pixels than the size");
  File file = Open(path, "wb");
  ErrorText error;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool ok = info && RunWrite(png, info, file.get(), {width, height, channels, compressionLevel, pixels.data()});
  // Runs on success and failure alike, before Fail can throw, and accepts null pointers from a
  // failed creation.
  png_destroy_write_struct(&png, &info);
  if (!ok) Fail(path, std::string("cannot write PNG: ") + (error.text[0] ? error.text : "out of memory"));
  // Forces buffered data out while an error, such as a full disk, can still be reported.
  if (std::fflush(file.get()) != 0) Fail(path, "cannot write the file");
}

PngImage ReadPng(const std::string& path) {
  File file = Open(path, "rb");
  ErrorText error;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  PngImage image;
  const bool ok = info && RunRead(png, info, file.get(), image);
  png_destroy_read_struct(&png, &info, nullptr);
  // The text is still readable after the destroy call because it lives in this frame, not in
  // libpng's structures.
  if (!ok) Fail(path, std::string("invalid PNG: ") + (error.text[0] ? error.text : "out of memory"));
  return image;
}

}  // namespace gdi
