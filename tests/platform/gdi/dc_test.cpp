// Memory device contexts with bitmaps, colour tables, BitBlt into another format, and the canvas.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/terminal_font.h"

namespace gdi {
namespace {

// A 16-bit 5-6-5 target that a context draws into.
struct Rgb565Target {
  Rgb565Target(int width, int height) : width(width), pixels(static_cast<std::size_t>(width) * height, 0) {
    // The buffer points into this object's own pixels, so a copy of the target would still draw
    // into the original. The pitch counts bytes, two per pixel.
    buffer.bits = reinterpret_cast<std::uint8_t*>(pixels.data());
    buffer.pitch = width * 2;
    buffer.width = width;
    buffer.height = height;
    buffer.format = PixelFormat{16, false, 0xF800, 0x07E0, 0x001F, 0};
  }
  std::uint16_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  int width;
  std::vector<std::uint16_t> pixels;
  PixelBuffer buffer;
};

// RGBQUAD lists blue first, so entry 1 is red and entry 2 blue. The indices read 1 2 0 in the top
// row and 0 0 1 in the bottom one, with the unset pixels black.
Bitmap PalettizedBitmap() {
  Bitmap bitmap(3, 2, 8);
  bitmap.ColorTable() = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{0, 0, 255, 0}, RGBQUAD{255, 0, 0, 0}};
  bitmap.SetIndex(0, 0, 1);
  bitmap.SetIndex(1, 0, 2);
  bitmap.SetIndex(2, 1, 1);
  return bitmap;
}

TEST(DeviceContext, SelectObjectReturnsThePreviousBitmap) {
  Bitmap a = PalettizedBitmap(), b(2, 2, 24);
  HDC dc = CreateCompatibleDC(nullptr);
  // A new memory context starts with no bitmap selected, so the first selection returns null.
  EXPECT_EQ(SelectObject(dc, &a), nullptr);
  EXPECT_EQ(SelectObject(dc, &b), &a);
  EXPECT_EQ(dc->SelectedBitmap(), &b);
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(DeviceContext, OnlyContextsMadeByCreateCompatibleDCAreDeleted) {
  Rgb565Target target(2, 2);
  // This context lives on the stack, so DeleteDC has to refuse it and leave its destruction to the
  // scope.
  DeviceContext surfaceContext(target.buffer);
  EXPECT_FALSE(DeleteDC(&surfaceContext));
  EXPECT_FALSE(DeleteDC(nullptr));
}

TEST(DeviceContext, GetDIBColorTableCopiesWhatExists) {
  Bitmap bitmap = PalettizedBitmap();
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, &bitmap);
  RGBQUAD colors[256] = {};
  EXPECT_EQ(GetDIBColorTable(dc, 0, 256, colors), 3u);
  EXPECT_EQ(colors[1].rgbRed, 255);
  // Five entries are asked for from index 2, but the table ends after one. It lands in colors[0]:
  // the output is filled from its start, not from the table index.
  EXPECT_EQ(GetDIBColorTable(dc, 2, 5, colors), 1u);
  EXPECT_EQ(colors[0].rgbBlue, 255);
  EXPECT_EQ(GetDIBColorTable(dc, 3, 1, colors), 0u);
  Bitmap direct(1, 1, 24);
  SelectObject(dc, &direct);
  // A 24-bit bitmap has no colour table, so nothing is copied.
  EXPECT_EQ(GetDIBColorTable(dc, 0, 256, colors), 0u);
  DeleteDC(dc);
}

TEST(DeviceContext, BitBltConvertsBitmapsToTheTargetFormat) {
  Bitmap indexed = PalettizedBitmap();
  Bitmap direct(2, 1, 24);
  direct.SetRgb(0, 0, 0x00FFFFFF);
  direct.SetRgb(1, 0, 0x0000FF00);
  HDC source = CreateCompatibleDC(nullptr);
  Rgb565Target target(4, 3);
  DeviceContext dc(target.buffer);

  SelectObject(source, &indexed);
  ASSERT_TRUE(BitBlt(&dc, 0, 0, 3, 2, source, 0, 0, SRCCOPY));
  EXPECT_EQ(target.At(0, 0), 0xF800);  // index 1: red
  EXPECT_EQ(target.At(1, 0), 0x001F);  // index 2: blue
  EXPECT_EQ(target.At(0, 1), 0x0000);
  EXPECT_EQ(target.At(2, 1), 0xF800);

  SelectObject(source, &direct);
  ASSERT_TRUE(BitBlt(&dc, 2, 2, 2, 1, source, 0, 0, SRCCOPY));
  EXPECT_EQ(target.At(2, 2), 0xFFFF);
  EXPECT_EQ(target.At(3, 2), 0x07E0);
  DeleteDC(source);
}

TEST(DeviceContext, BitBltClipsBothSides) {
  Bitmap direct(3, 3, 32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) direct.SetRgb(x, y, 0x00FF0000);
  // Marks one corner so that a wrong source offset shows. Clipping one column and row off the
  // target must advance the source by as much: target (0, 0) takes source (1, 1), and target (1,
  // 1) takes this blue pixel.
  direct.SetRgb(2, 2, 0x000000FF);
  HDC source = CreateCompatibleDC(nullptr);
  SelectObject(source, &direct);
  Rgb565Target target(2, 2);
  DeviceContext dc(target.buffer);
  // Asking for more than the bitmap has, placed half outside the target.
  ASSERT_TRUE(BitBlt(&dc, -1, -1, 10, 10, source, 0, 0, SRCCOPY));
  EXPECT_EQ(target.At(0, 0), 0xF800);
  EXPECT_EQ(target.At(1, 1), 0x001F);
  EXPECT_FALSE(BitBlt(&dc, 0, 0, 1, 1, source, 0, 0, 0x00EE0086));  // only SRCCOPY is offered
  // Extreme coordinates are refused: the source's right edge, INT32_MAX - 1 + INT32_MAX, does not
  // fit in 32 bits, and in the next call clipping to column 0 would shift the source by
  // 2147483648, one more than INT32_MAX.
  EXPECT_FALSE(BitBlt(&dc, 0, 0, INT32_MAX, 1, source, INT32_MAX - 1, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(&dc, INT32_MIN, 0, 1, 1, source, 0, 0, SRCCOPY));
  DeleteDC(source);
}

// Supplies an existing context as the canvas's handle and counts how often it is asked for one.
// The context is borrowed, so it must outlive the canvas.
class SurfaceCanvas : public Canvas {
 public:
  explicit SurfaceCanvas(DeviceContext* dc) : dc_(dc) {}
  int created = 0;

 protected:
  void CreateHandle() override {
    ++created;
    // Storing the handle is what lets the second TextOut draw without another call here.
    SetHandle(dc_);
  }

 private:
  DeviceContext* dc_;
};

TEST(Canvas, AsksForAHandleOnceAndDrawsText) {
  Rgb565Target target(16, 12);
  DeviceContext dc(target.buffer);
  SurfaceCanvas canvas(&dc);
  canvas.Font().Color = RGB(255, 255, 255);
  canvas.Brush().Style = BrushStyle::Clear;
  canvas.TextOut(0, 0, "A");
  canvas.TextOut(8, 0, "A");
  EXPECT_EQ(canvas.created, 1);
  EXPECT_EQ(target.At(3, 2), 0xFFFF);
  // The same glyph pixel as in the first letter, 8 columns further right: 3 + 8 = 11.
  EXPECT_EQ(target.At(11, 2), 0xFFFF);
  EXPECT_EQ(target.At(0, 0), 0x0000);  // clear brush: no background
  canvas.Brush().Style = BrushStyle::Solid;
  canvas.Brush().Color = RGB(0, 0, 255);
  // A space has no strokes, so the blue at (0, 0) can come from nothing but the solid brush's
  // background.
  canvas.TextOut(0, 0, " ");
  EXPECT_EQ(target.At(0, 0), 0x001F);
  // Three characters of 8 pixels each.
  EXPECT_EQ(canvas.TextWidth("abc"), 24);
}

TEST(Canvas, WithoutAHandleRefusesToDraw) {
  // The base class supplies no handle of its own, so drawing has to throw instead of using a null
  // context.
  Canvas canvas;
  EXPECT_THROW(canvas.TextOut(0, 0, "x"), std::runtime_error);
}

}  // namespace
}  // namespace gdi
