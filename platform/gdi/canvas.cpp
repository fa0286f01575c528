// The canvas: font and brush applied to its device context for each drawing call.
#include "platform/gdi/canvas.h"

#include <stdexcept>

#include "platform/gdi/terminal_font.h"

namespace gdi {

HDC Canvas::Handle() {
  if (!handle_) CreateHandle();
  if (!handle_) throw std::runtime_error("Canvas does not allow drawing");
  return handle_;
}

void Canvas::TextOut(int x, int y, std::string_view text) {
  HDC dc = Handle();
  gdi::SetTextColor(dc, font_.Color);
  if (brush_.Style == BrushStyle::Clear) {
    gdi::SetBkMode(dc, TRANSPARENT);
  } else {
    gdi::SetBkMode(dc, OPAQUE);
    gdi::SetBkColor(dc, brush_.Color);
  }
  gdi::TextOut(dc, x, y, text);
  if (font_.Style & fsBold) {
    // Bold: the strokes once more, one pixel to the right, over what was just drawn.
    const int mode = gdi::SetBkMode(dc, TRANSPARENT);
    gdi::TextOut(dc, x + 1, y, text);
    gdi::SetBkMode(dc, mode);
  }
}

void Canvas::FillRect(const win::RECT& rect) {
  if (brush_.Style == BrushStyle::Clear) return;
  gdi::FillRect(Handle(), rect, brush_.Color);
}

int Canvas::TextWidth(std::string_view text) const { return static_cast<int>(text.size()) * kGlyphWidth; }

int Canvas::TextHeight(std::string_view) const { return kGlyphHeight; }

}  // namespace gdi
