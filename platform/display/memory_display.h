// A display without a window system: windows whose pixels live in memory and an event queue
// fed by the program (tests, the capture mode's input script). Nothing is shown anywhere.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/display_backend.h"

namespace display {

class MemoryWindow final : public app::WindowBackend {
 public:
  MemoryWindow();

  win::RECT ClientRectOnScreen() const override;
  win::ClientPixels LockClientPixels() override;
  void PresentClientPixels(const win::RECT& dirty) override;
  // A background lands in the pixels already; it is neither counted nor reported as a frame.
  void PresentBackground(const win::RECT&) override {}
  void Invalidate(bool erase) override;

  void SetClientSize(int width, int height) override;
  int ClientWidth() const override { return width_; }
  int ClientHeight() const override { return height_; }
  void SetPosition(int left, int top) override;
  win::POINT Position() const override { return {left_, top_}; }
  void SetBorderless(bool borderless) override { borderless_ = borderless; }
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  void SetShape(const std::vector<win::RECT>& rectangles) override { shape_ = rectangles; }
  void SetDragTest(std::function<bool(int, int)> test) override { dragTest_ = std::move(test); }
  void SetStayOnTop(bool onTop) override { stayOnTop_ = onTop; }
  void SetMaximized(bool maximized) override { maximized_ = maximized; }
  void Show() override { visible_ = true; }
  void Hide() override { visible_ = false; }
  std::uint64_t NativeId() const override { return 0; }
  // Full screen puts the window at the screen's origin in the mode's size.
  bool EnterFullScreen(int width, int height, int bitsPerPixel) override;
  void LeaveFullScreen() override;

  // What tests and the capture mode read back.
  bool Borderless() const { return borderless_; }
  const std::string& Caption() const { return caption_; }
  const std::vector<win::RECT>& Shape() const { return shape_; }
  bool Visible() const { return visible_; }
  bool StayOnTop() const { return stayOnTop_; }
  bool Maximized() const { return maximized_; }
  int PresentCount() const { return presents_; }
  bool FullScreen() const { return fullScreen_; }
  int FullScreenBits() const { return fullScreen_ ? fullScreenBits_ : 0; }
  // The window system's hit-test question for a screen point.
  bool Drags(int screenX, int screenY) const { return dragTest_ && dragTest_(screenX, screenY); }
  // 0x00RRGGBB at a client point.
  std::uint32_t Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
  // Called after every present (the capture mode writes the frame).
  std::function<void(const MemoryWindow&)> OnPresent;

 private:
  int width_ = 320, height_ = 240, left_ = 0, top_ = 0;
  bool borderless_ = false, stayOnTop_ = false, maximized_ = false, visible_ = false;
  std::string caption_;
  std::vector<win::RECT> shape_;
  std::function<bool(int, int)> dragTest_;
  std::vector<std::uint32_t> pixels_;
  int presents_ = 0;
  bool fullScreen_ = false;
  int fullScreenBits_ = 0;
  win::RECT windowed_;  // client rectangle on the screen before full screen
};

class MemoryDisplay : public app::DisplayBackend {
 public:
  MemoryDisplay(int screenWidth = 1024, int screenHeight = 768);

  std::unique_ptr<app::WindowBackend> CreateWindowBackend() override;
  bool PollEvent(app::InputEvent& event) override;
  void WaitEvent(int) override {}
  int ScreenWidth() const override { return screenWidth_; }
  int ScreenHeight() const override { return screenHeight_; }
  void ShowMessage(const std::string& caption, const std::string& text, app::MessageIcon icon) override;

  // Queues an event; pointer events aimed at `window` get their screen coordinates filled in.
  void Push(app::InputEvent event);
  // The most recently created window.
  MemoryWindow* LastWindow() const { return windows_.empty() ? nullptr : windows_.back(); }
  // Called once for every window created.
  std::function<void(MemoryWindow&)> OnWindowCreated;
  std::vector<std::string> Messages;  // "caption: text" of every message shown

 private:
  int screenWidth_, screenHeight_;
  std::deque<app::InputEvent> queue_;
  std::vector<MemoryWindow*> windows_;
};

}  // namespace display
