// The 2D canvas of our form framework: a font, a brush and text output through a device context.
// A canvas without a context asks its virtual CreateHandle for one when it first needs it, so a
// derived canvas (a surface wrapper) can take the context from its surface and give it back itself.
#pragma once

#include <string>
#include <string_view>

#include "platform/gdi/dc.h"
#include "platform/win/geometry.h"

namespace gdi {

enum FontStyle : unsigned {
  fsBold = 1u << 0,
  fsItalic = 1u << 1,
  fsUnderline = 1u << 2,
  fsStrikeOut = 1u << 3,
};

struct Font {
  COLORREF Color = RGB(0, 0, 0);  // 0x00BBGGRR
  std::string Name = "Terminal";  // every name draws with our one raster font
  int Size = 8;
  unsigned Style = 0;  // FontStyle bits; bold thickens the strokes, the others are not drawn
};

enum class BrushStyle { Solid, Clear };

struct Brush {
  BrushStyle Style = BrushStyle::Solid;
  COLORREF Color = RGB(255, 255, 255);
};

class Canvas {
 public:
  Canvas() = default;
  virtual ~Canvas() = default;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  gdi::Font& Font() { return font_; }
  gdi::Brush& Brush() { return brush_; }

  // The context drawn on; asks CreateHandle when there is none. Throws std::runtime_error
  // "Canvas does not allow drawing" when there is still none afterwards.
  HDC Handle();
  void SetHandle(HDC dc) { handle_ = dc; }
  bool HandleAllocated() const { return handle_ != nullptr; }

  // Text in the font's colour; the background is filled with the brush colour unless the
  // brush is clear.
  void TextOut(int x, int y, std::string_view text);
  // Fills a rectangle (right and bottom exclusive) with the brush colour; a clear brush fills nothing.
  void FillRect(const win::RECT& rect);
  // Width and height of text in the canvas font.
  int TextWidth(std::string_view text) const;
  int TextHeight(std::string_view text) const;

 protected:
  // Called when a context is needed and none is set; may call SetHandle.
  virtual void CreateHandle() {}

 private:
  gdi::Font font_;
  gdi::Brush brush_;
  HDC handle_ = nullptr;
};

}  // namespace gdi
