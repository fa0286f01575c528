// One SDL window as the form framework sees it.
#pragma once

#include <SDL.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/app/display_backend.h"

namespace display {

class SdlWindow final : public app::WindowBackend {
 public:
  SdlWindow();
  ~SdlWindow() override;

  SDL_Window* Native() const { return window_; }
  // SDL's hit-test question: does this client point drag the window?
  bool Drags(int clientX, int clientY) const;

  win::RECT ClientRectOnScreen() const override;
  win::ClientPixels LockClientPixels() override;
  void PresentClientPixels(const win::RECT& dirty) override;
  void Invalidate(bool erase) override;

  void SetClientSize(int width, int height) override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetPosition(int left, int top) override;
  win::POINT Position() const override;
  void SetBorderless(bool borderless) override;
  void SetCaption(const std::string& caption) override;
  void SetShape(const std::vector<win::RECT>& rectangles) override;
  void SetDragTest(std::function<bool(int, int)> test) override;
  void SetStayOnTop(bool onTop) override;
  void SetMaximized(bool maximized) override;
  void Show() override;
  void Hide() override;
  std::uint64_t NativeId() const override;
  // Full screen over the whole desktop, whatever the mode's size: the picture is scaled into it.
  bool EnterFullScreen(int width, int height, int bitsPerPixel) override;
  void LeaveFullScreen() override;
  bool FullScreen() const { return fullScreen_; }

  bool TakeInvalidation() { return std::exchange(invalidated_, false); }

 private:
  void ApplyShape();

  SDL_Window* window_ = nullptr;
  std::function<bool(int, int)> dragTest_;
  std::vector<win::RECT> shape_;
  bool shaped_ = false;
  bool invalidated_ = false;
  bool surfaceShaped_ = false;
  // When the window surface is not 32-bit XRGB, drawing goes here and is converted on present.
  std::vector<std::uint32_t> staging_;
  SDL_Surface* lockedSurface_ = nullptr;
  bool fullScreen_ = false;
  win::RECT windowed_;  // client rectangle on the screen before full screen
};

}  // namespace display
