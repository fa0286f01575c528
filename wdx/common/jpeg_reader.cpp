// JPEG decoding through libjpeg. libjpeg reports a fatal error by calling error_exit, whose
// default ends the process; ours longjmps back to the one frame that called setjmp, and only C
// frames and plain data lie between the two, so no destructor is skipped. The error then
// becomes a ReadError. A file that ends before its image is complete counts as an error, as a
// half-decoded texture is not an image anyone asked for.
#include "wdx/common/jpeg_reader.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

// libjpeg's header needs the declarations of <cstdio> before it.
#include <jerror.h>
#include <jpeglib.h>

#include "wdx/common/read_error.h"

namespace wdx {
namespace {

struct ErrorTrap {
  jpeg_error_mgr manager{};  // first member: libjpeg hands back a pointer to it
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void ExitToTrap(j_common_ptr info) {
  auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
  (*info->err->format_message)(info, trap->message);
  std::longjmp(trap->jump, 1);
}

// Warnings are silent, except the one that says the data ended before the image did.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) ExitToTrap(info);
}

// Owns libjpeg's decompressor; destroying an object that was never created is harmless.
struct Decompressor {
  jpeg_decompress_struct info{};
  ErrorTrap trap;
  ~Decompressor() { jpeg_destroy_decompress(&info); }
};

// The 0x00RRGGBB word layout in memory, as libjpeg's extended colour spaces name it.
constexpr J_COLOR_SPACE kWordOrder = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// Adobe writes CMYK inverted (0 = full ink); other writers store it plainly.
void CmykRowToRgb(const std::uint8_t* in, bool adobeInverted, int width, std::uint32_t* out) {
  for (int x = 0; x < width; ++x, in += 4) {
    std::uint32_t c = in[0], m = in[1], y = in[2], k = in[3];
    if (!adobeInverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    out[x] = ((c * k + 127) / 255 << 16) | ((m * k + 127) / 255 << 8) | ((y * k + 127) / 255);
  }
}

void ReadRows(jpeg_decompress_struct& info, gdi::Bitmap& bitmap, std::vector<std::uint8_t>& cmykRow) {
  const bool cmyk = info.out_color_space == JCS_CMYK;
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    std::uint32_t* out = bitmap.RgbRow(y);
    JSAMPROW row = cmyk ? cmykRow.data() : reinterpret_cast<JSAMPROW>(out);
    jpeg_read_scanlines(&info, &row, 1);
    if (cmyk) CmykRowToRgb(cmykRow.data(), info.saw_Adobe_marker, bitmap.Width(), out);
    for (int x = 0; x < bitmap.Width(); ++x) out[x] &= 0xFFFFFFu;
  }
}

// Everything libjpeg may jump out of happens here. The bitmap and the row buffer live in the
// caller, so the jump leaves nothing of this frame to clean up. False: libjpeg reported an error.
bool Decode(Decompressor& d, std::span<const std::uint8_t> bytes, std::unique_ptr<gdi::Bitmap>& bitmap,
            std::vector<std::uint8_t>& cmykRow, bool& tooLarge) {
  if (setjmp(d.trap.jump)) return false;
  jpeg_create_decompress(&d.info);
  jpeg_mem_src(&d.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&d.info, TRUE);
  if (std::uint64_t{d.info.image_width} * d.info.image_height > kMaxCompressedPixels) {
    tooLarge = true;
    return false;
  }
  d.info.out_color_space = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK ? JCS_CMYK
                                                                                                       : kWordOrder;
  jpeg_start_decompress(&d.info);
  bitmap = std::make_unique<gdi::Bitmap>(static_cast<int>(d.info.output_width),
                                         static_cast<int>(d.info.output_height), 32);
  if (d.info.out_color_space == JCS_CMYK) cmykRow.resize(std::size_t{d.info.output_width} * 4);
  ReadRows(d.info, *bitmap, cmykRow);
  jpeg_finish_decompress(&d.info);
  return true;
}

}  // namespace

std::unique_ptr<gdi::Bitmap> ReadJpeg(std::span<const std::uint8_t> bytes, std::string_view source) {
  if (bytes.empty()) throw ReadError(source, "empty JPEG file");
  Decompressor d;
  d.info.err = jpeg_std_error(&d.trap.manager);
  d.trap.manager.error_exit = ExitToTrap;
  d.trap.manager.emit_message = OnMessage;
  std::unique_ptr<gdi::Bitmap> bitmap;
  std::vector<std::uint8_t> cmykRow;
  bool tooLarge = false;
  if (!Decode(d, bytes, bitmap, cmykRow, tooLarge)) {
    if (tooLarge) {
      throw ReadError(source, "JPEG size " + std::to_string(d.info.image_width) + "x" +
                                  std::to_string(d.info.image_height) + " is too large");
    }
    throw ReadError(source, std::string("invalid JPEG image: ") + d.trap.message);
  }
  return bitmap;
}

}  // namespace wdx
