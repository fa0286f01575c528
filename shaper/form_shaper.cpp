// Window shaping from a mask bitmap, and the window procedure that paints the mask as background.
#include "shaper/form_shaper.h"

#include <algorithm>
#include <exception>

#include "platform/app/application.h"

namespace shaper {

// Each row is scanned on its own and its runs become rectangles one pixel high; runs in
// neighbouring rows are not merged. With key K, a row K A A K A K gives {1, y, 3, y+1} and {4, y,
// 5, y+1}. A bitmap of one colour has no runs and yields nullopt.
std::optional<Region> CreateRegionFromBitmap(const gdi::Bitmap& bitmap) {
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  if (w <= 0 || h <= 0) return std::nullopt;
  const std::uint32_t key = bitmap.RgbAt(w - 1, h - 1);
  Region region;
  for (int y = 0; y < h; ++y) {
    int start = -1;
    for (int x = 0; x < w; ++x) {
      const bool inside = bitmap.RgbAt(x, y) != key;
      if (start < 0) {
        if (inside) start = x;
      } else if (!inside) {
        region.push_back({start, y, x, y + 1});
        start = -1;
      }
    }
    // A run that touches the right edge meets no key pixel to close it, so it is closed here with
    // w as the exclusive right side.
    if (start >= 0) region.push_back({start, y, w, y + 1});
  }
  if (region.empty()) return std::nullopt;
  return region;
}

TFormShaper::TFormShaper(app::TComponent* owner) : TComponent(owner) {
  form_ = dynamic_cast<app::TForm*>(owner);
  if (!form_) return;
  SavedBorderStyle = form_->BorderStyle();
  SavedClientWidth = form_->ClientWidth();
  SavedClientHeight = form_->ClientHeight();
  form_->Handle();
  // Saved before the replacement, because ShaperWndProc forwards to it.
  OldWndProc = form_->WindowProc;
  form_->WindowProc = [this](app::TMessage& message) { ShaperWndProc(message); };
}

TFormShaper::~TFormShaper() {
  if (!form_) return;
  // The hook captures this, so it goes first: messages raised by the changes below then no longer
  // enter an object being destroyed.
  form_->WindowProc = OldWndProc;
  form_->SetClientWidth(SavedClientWidth);
  form_->SetClientHeight(SavedClientHeight);
  form_->SetBorderStyle(SavedBorderStyle);
  if (form_->HandleAllocated()) form_->Handle()->SetShape({});
  form_->Invalidate(true);
}

void TFormShaper::SetBkgndBitmap(const gdi::Bitmap& bitmap) {
  MaskBitmap = bitmap;
  ApplyShape(this);
}

void TFormShaper::ApplyShape(app::TComponent*) {
  if (!form_) return;
  std::optional<Region> region;
  if (MaskBitmap.Empty()) {
    form_->SetBorderStyle(SavedBorderStyle);
    form_->SetClientWidth(SavedClientWidth);
    form_->SetClientHeight(SavedClientHeight);
  } else {
    form_->SetBorderStyle(app::bsNone);
    form_->SetClientWidth(MaskBitmap.Width());
    form_->SetClientHeight(MaskBitmap.Height());
    region = CreateRegionFromBitmap(MaskBitmap);
  }
  // The region is missing both for an empty mask and for a mask of one colour. The latter leaves
  // the form borderless, at the bitmap's size and without a shape.
  form_->Handle()->SetShape(region.value_or(Region{}));
  form_->Invalidate(true);
}

void TFormShaper::ShaperWndProc(app::TMessage& message) {
  try {
    // The try block also covers the old procedure, so exceptions from ordinary messages end up in
    // the same handler.
    if (MaskBitmap.Empty() || message.Msg != app::WM_ERASEBKGND) {
      OldWndProc(message);
    } else {
      EraseBackground(message);
    }
  } catch (const std::exception& error) {
    // Nothing escapes a window procedure: the application's exception handling takes it.
    if (app::Application) app::Application->HandleException(this, error);
  }
}

// wParam of WM_ERASEBKGND is the window to paint (our device context of a window).
void TFormShaper::EraseBackground(app::TMessage& message) {
  auto* window = reinterpret_cast<win::Window*>(message.WParam);
  if (window) {
    win::ClientPixels target = window->LockClientPixels();
    // Copying stops at the smaller of window and bitmap; window pixels beyond the bitmap are not
    // written here.
    const int w = std::min(target.width, MaskBitmap.Width());
    const int h = std::min(target.height, MaskBitmap.Height());
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch);
      for (int x = 0; x < w; ++x) row[x] = MaskBitmap.RgbAt(x, y);
    }
    window->PresentBackground({0, 0, target.width, target.height});
  }
  // A nonzero result tells the sender of WM_ERASEBKGND that the background is done. The old
  // procedure is not called for it.
  message.Result = 1;
}

}  // namespace shaper
