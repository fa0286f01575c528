// In-memory windows and a program-fed event queue.
#include "platform/display/memory_display.h"

#include <algorithm>

namespace display {

// Pixels live in a vector of 32-bit values that callers draw into through LockClientPixels; a
// present copies nothing, it counts the frame and tells the OnPresent listener. Input runs
// separately: Push completes the screen coordinates and appends, and PollEvent takes from the
// front, so events come out in the order they were pushed. Moving or resizing a window changes its
// own fields and queues no event.
MemoryWindow::MemoryWindow() : pixels_(static_cast<std::size_t>(width_) * height_, 0) {}

win::RECT MemoryWindow::ClientRectOnScreen() const { return {left_, top_, left_ + width_, top_ + height_}; }

win::ClientPixels MemoryWindow::LockClientPixels() {
  return {reinterpret_cast<std::uint8_t*>(pixels_.data()), width_ * 4, width_, height_};
}

void MemoryWindow::PresentClientPixels(const win::RECT&) {
  ++presents_;
  if (OnPresent) OnPresent(*this);
}

void MemoryWindow::Invalidate(bool) {}

// Sizes below 1 become 1. Rows are copied one at a time because the stride changes: going from
// 320x240 to 400x200 keeps 320 pixels of each of the first 200 rows and leaves the new columns 0.
// After a real change, pointers from an earlier LockClientPixels are no longer valid.
void MemoryWindow::SetClientSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == width_ && height == height_) return;
  std::vector<std::uint32_t> resized(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < std::min(height, height_); ++y) {
    std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, std::min(width, width_),
                resized.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  pixels_.swap(resized);
  width_ = width;
  height_ = height;
}

void MemoryWindow::SetPosition(int left, int top) {
  left_ = left;
  top_ = top;
}

bool MemoryWindow::EnterFullScreen(int width, int height, int bitsPerPixel) {
  // Saved on the first entry alone, so a change of mode while in full screen still leads back to
  // the original place and size.
  if (!fullScreen_) windowed_ = ClientRectOnScreen();
  fullScreen_ = true;
  fullScreenBits_ = bitsPerPixel;
  SetPosition(0, 0);
  SetClientSize(width, height);
  return true;
}

void MemoryWindow::LeaveFullScreen() {
  if (!fullScreen_) return;
  fullScreen_ = false;
  SetClientSize(windowed_.Width(), windowed_.Height());
  SetPosition(windowed_.left, windowed_.top);
}

MemoryDisplay::MemoryDisplay(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

std::unique_ptr<app::WindowBackend> MemoryDisplay::CreateWindowBackend() {
  auto window = std::make_unique<MemoryWindow>();
  // The list only borrows the window; the caller owns it and must keep it alive for as long as
  // LastWindow is used.
  windows_.push_back(window.get());
  if (OnWindowCreated) OnWindowCreated(*window);
  return window;
}

bool MemoryDisplay::PollEvent(app::InputEvent& event) {
  if (queue_.empty()) return false;
  event = queue_.front();
  queue_.pop_front();
  return true;
}

void MemoryDisplay::Push(app::InputEvent event) {
  if (event.window) {
    win::RECT client = event.window->ClientRectOnScreen();
    event.screenX = client.left + event.x;
    event.screenY = client.top + event.y;
  }
  queue_.push_back(event);
}

void MemoryDisplay::ShowMessage(const std::string& caption, const std::string& text, app::MessageIcon) {
  Messages.push_back(caption + ": " + text);
}

}  // namespace display
