// JPEG encoding through libjpeg into memory; its errors become exceptions instead of exit().
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <stdexcept>

#include "tools/assetgen/encode.h"

namespace assetgen {
namespace {

// Encodes an image as JPEG in memory: pixels are packed into one interleaved 8-bit RGB array,
// passed to libjpeg row by row, and the finished buffer is copied into the result. A fatal library
// error calls OnError, which jumps back into the encoder to clean up and throw. The library's
// record must stay the first member here, because OnError casts its pointer to the whole struct.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

}  // namespace

Bytes EncodeJpeg(const Image& image, int quality) {
  std::vector<JSAMPLE> rows(static_cast<std::size_t>(image.Width()) * image.Height() * 3);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const std::uint32_t c = image.Packed(x, y);
      JSAMPLE* p = &rows[(static_cast<std::size_t>(y) * image.Width() + x) * 3];
      p[0] = static_cast<JSAMPLE>(c >> 16), p[1] = static_cast<JSAMPLE>(c >> 8), p[2] = static_cast<JSAMPLE>(c);
    }
  // Zeroed so that the error path can destroy it even when creation itself failed.
  jpeg_compress_struct info {};
  ErrorManager errors {};
  // The error handler must be in place before jpeg_create_compress, which can already report
  // errors.
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    throw std::runtime_error("JPEG encoding failed");
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(image.Width());
  info.image_height = static_cast<JDIMENSION>(image.Height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = &rows[static_cast<std::size_t>(info.next_scanline) * image.Width() * 3];
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // The buffer and size are final only after jpeg_finish_compress. The buffer is the caller's to
  // free, and destroying the compressor does not release it.
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

}  // namespace assetgen
