// An SDL window: geometry, caption, shape, hit test and pixels through its window surface.
#include "platform/display/sdl_window.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/display/x11_shape.h"

namespace display {
namespace {

// Drawing goes in pairs: LockClientPixels hands out the window surface's own pixels or a staging
// buffer, and PresentClientPixels unlocks or converts them and updates the window. The wanted
// outline stays in shape_, so it can be applied again when the window is shown, when its first
// surface is fetched and when it leaves full screen, during which it is held back. SDL's hit test
// reaches the object through its data pointer, and Drags then asks the stored drag test.
SDL_HitTestResult HitTest(SDL_Window*, const SDL_Point* point, void* data) {
  auto* self = static_cast<SdlWindow*>(data);
  return self->Drags(point->x, point->y) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

}  // namespace

SdlWindow::SdlWindow() {
  window_ = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 320, 240, SDL_WINDOW_HIDDEN);
  if (!window_) throw std::runtime_error(std::string("Cannot create a window: ") + SDL_GetError());
  // This and the hit test both store the object's address, so the object has to stay in place
  // until its SDL window is destroyed.
  SDL_SetWindowData(window_, "zz.backend", this);
  SDL_SetWindowHitTest(window_, HitTest, this);
}

SdlWindow::~SdlWindow() {
  if (window_) SDL_DestroyWindow(window_);
}

// SDL asks in client coordinates but the test takes screen ones: point (8, 4) of a window at (200,
// 100) is tested as (208, 104). Without a test nothing drags.
bool SdlWindow::Drags(int clientX, int clientY) const {
  if (!dragTest_) return false;
  win::RECT r = ClientRectOnScreen();
  return dragTest_(r.left + clientX, r.top + clientY);
}

win::RECT SdlWindow::ClientRectOnScreen() const {
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  return {x, y, x + w, y + h};
}

// The surface is fetched anew for each frame because SDL invalidates the old one when the window
// is resized. An empty result means there is none, and the present that follows then does nothing.
win::ClientPixels SdlWindow::LockClientPixels() {
  lockedSurface_ = SDL_GetWindowSurface(window_);
  if (!lockedSurface_) return {};
  if (!surfaceShaped_) {
    // The first surface may have replaced the X window's attributes: the shape goes on again.
    surfaceShaped_ = true;
    if (!shape_.empty() && !fullScreen_) ApplyX11Shape(window_, shape_);
  }
  // Both formats keep red, green and blue in the same bits of a 32-bit pixel, so callers can draw
  // straight into the surface. They must step rows by the returned pitch, which can exceed w * 4.
  if (lockedSurface_->format->format == SDL_PIXELFORMAT_RGB888 ||
      lockedSurface_->format->format == SDL_PIXELFORMAT_ARGB8888) {
    SDL_LockSurface(lockedSurface_);
    return {static_cast<std::uint8_t*>(lockedSurface_->pixels), lockedSurface_->pitch, lockedSurface_->w,
            lockedSurface_->h};
  }
  staging_.resize(static_cast<std::size_t>(lockedSurface_->w) * lockedSurface_->h);
  return {reinterpret_cast<std::uint8_t*>(staging_.data()), lockedSurface_->w * 4, lockedSurface_->w,
          lockedSurface_->h};
}

void SdlWindow::PresentClientPixels(const win::RECT& dirty) {
  if (!lockedSurface_) return;
  // Clearing the member first turns a second present without a new lock into a no-op.
  SDL_Surface* surface = std::exchange(lockedSurface_, nullptr);
  // Only the direct path locks the surface, so this flag tells which of the two buffers was drawn
  // into.
  if (surface->locked) {
    SDL_UnlockSurface(surface);
  } else {
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(staging_.data(), surface->w, surface->h, 32,
                                                             surface->w * 4, SDL_PIXELFORMAT_RGB888);
    if (source) {
      SDL_BlitSurface(source, nullptr, surface, nullptr);
      SDL_FreeSurface(source);
    }
  }
  SDL_Rect rect{dirty.left, dirty.top, dirty.Width(), dirty.Height()};
  // An empty rectangle stands for the whole window.
  if (rect.w <= 0 || rect.h <= 0) {
    SDL_UpdateWindowSurface(window_);
  } else {
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
  }
}

// Only raises a flag, which TakeInvalidation reads and clears, so several calls in a row count as
// one.
void SdlWindow::Invalidate(bool) { invalidated_ = true; }

void SdlWindow::SetClientSize(int width, int height) {
  SDL_SetWindowSize(window_, width < 1 ? 1 : width, height < 1 ? 1 : height);
}

int SdlWindow::ClientWidth() const {
  int w = 0;
  SDL_GetWindowSize(window_, &w, nullptr);
  return w;
}

int SdlWindow::ClientHeight() const {
  int h = 0;
  SDL_GetWindowSize(window_, nullptr, &h);
  return h;
}

void SdlWindow::SetPosition(int left, int top) { SDL_SetWindowPosition(window_, left, top); }

win::POINT SdlWindow::Position() const {
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  return {x, y};
}

void SdlWindow::SetBorderless(bool borderless) { SDL_SetWindowBordered(window_, borderless ? SDL_FALSE : SDL_TRUE); }

void SdlWindow::SetCaption(const std::string& caption) { SDL_SetWindowTitle(window_, caption.c_str()); }

void SdlWindow::SetShape(const std::vector<win::RECT>& rectangles) {
  shape_ = rectangles;
  ApplyShape();
}

// A full-screen window is not cut to its outline; LeaveFullScreen puts the shape back.
void SdlWindow::ApplyShape() {
  // A window that is unshaped and wants no shape needs no X call. Once shaped, an empty list still
  // goes through, because that is what removes the old outline.
  if (fullScreen_ || (!shaped_ && shape_.empty())) return;
  ApplyX11Shape(window_, shape_);
  shaped_ = !shape_.empty();
}

void SdlWindow::SetDragTest(std::function<bool(int, int)> test) { dragTest_ = std::move(test); }

void SdlWindow::SetStayOnTop(bool onTop) { SDL_SetWindowAlwaysOnTop(window_, onTop ? SDL_TRUE : SDL_FALSE); }

void SdlWindow::SetMaximized(bool maximized) {
  if (maximized) {
    SDL_MaximizeWindow(window_);
  } else {
    SDL_RestoreWindow(window_);
  }
}

void SdlWindow::Show() {
  SDL_ShowWindow(window_);
  ApplyShape();
}

void SdlWindow::Hide() { SDL_HideWindow(window_); }

std::uint64_t SdlWindow::NativeId() const { return X11WindowId(window_); }

}  // namespace display
