// What a DirectDraw object shares with the objects it creates: the machine and the cooperative
// window and level. Surfaces keep this alive, not the DirectDraw object itself, so no reference
// cycle arises; LiveToken counts every object among the machine's live objects.
#pragma once

#include <memory>
#include <string_view>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/display_system.h"

namespace ddraw {

struct DeviceState {
  explicit DeviceState(std::shared_ptr<DisplaySystem> machine) : display(std::move(machine)) {}

  std::shared_ptr<DisplaySystem> display;
  HWND window = nullptr;          // the cooperative window
  bool cooperativeSet = false;
  bool exclusive = false;         // DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN
  bool changedMode = false;       // this object set a display mode that is still on
  bool displayModeSet = false;    // SetDisplayMode since the last RestoreDisplayMode, desktop mode included
  HWND fullScreenWindow = nullptr;  // the window this object made cover the screen

  HRESULT Fault(std::string_view call) const { return display->Faults().Check(call); }
};

// Counts an object among the machine's live objects for as long as it exists.
class LiveToken {
 public:
  explicit LiveToken(std::shared_ptr<DisplaySystem> display) : display_(std::move(display)) {
    display_->ObjectCreated();
  }
  ~LiveToken() { display_->ObjectDestroyed(); }
  LiveToken(const LiveToken&) = delete;
  LiveToken& operator=(const LiveToken&) = delete;

 private:
  std::shared_ptr<DisplaySystem> display_;
};

}  // namespace ddraw
