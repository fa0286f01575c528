// TFormShaper: gives its owner form the outline of a mask bitmap. The window region is every
// pixel whose colour differs from the bitmap's bottom-right pixel, built from horizontal runs;
// the bitmap is also painted as the window's background.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/app/component.h"
#include "platform/app/form.h"
#include "platform/gdi/bitmap.h"
#include "platform/win/geometry.h"

namespace shaper {

// A region as the union of its rectangles (right and bottom exclusive); none when empty.
using Region = std::vector<win::RECT>;

// Every run of pixels that differ from the bottom-right pixel, row by row; nullopt when there is none.
std::optional<Region> CreateRegionFromBitmap(const gdi::Bitmap& bitmap);

class TFormShaper : public app::TComponent {
 public:
  explicit TFormShaper(app::TComponent* owner);
  ~TFormShaper() override;

  const gdi::Bitmap& BkgndBitmap() const { return MaskBitmap; }
  // Copies the bitmap and applies (or, for an empty bitmap, removes) the shape.
  void SetBkgndBitmap(const gdi::Bitmap& bitmap);
  void ApplyShape(app::TComponent* sender);

 private:
  void ShaperWndProc(app::TMessage& message);
  void EraseBackground(app::TMessage& message);

  gdi::Bitmap MaskBitmap;
  app::TForm* form_ = nullptr;
  app::TBorderStyle SavedBorderStyle = app::bsSizeable;
  int SavedClientWidth = 0;
  int SavedClientHeight = 0;
  std::function<void(app::TMessage&)> OldWndProc;
};

}  // namespace shaper
