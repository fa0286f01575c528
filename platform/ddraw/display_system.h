// What "the machine" offers our DirectDraw stand-in: display drivers, the desktop mode, full-screen
// modes, hardware and emulation capabilities, video memory, the Direct3D provider, and for tests a
// fault injector and a count of live objects. The platform's display is global, so the current
// DisplaySystem is an injectable setting: every DirectDraw object binds to the one current at its
// creation and keeps it alive.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ddraw/ddraw.h"

namespace ddraw {

struct DisplayMode {
  DWORD width = 0;
  DWORD height = 0;
  DWORD bitsPerPixel = 0;
  friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

struct DriverInfo {
  bool hasGuid = false;  // the primary display driver has none
  GUID guid{};
  std::string description;
  std::string name;
};

// Makes chosen calls fail, e.g. "the 2nd IDirectDraw7::CreateSurface returns DDERR_OUTOFVIDEOMEMORY".
// Calls are named "Interface::Method" ("IDirectDraw7::CreateSurface", "IDirectDrawSurface7::Lock",
// "DirectDrawCreateEx"); counting starts when the rule is added.
class FaultInjector {
 public:
  // The nth call (1 = the next one) fails with result; with everyCallAfter also all later ones.
  void FailCall(std::string_view call, int nth, HRESULT result, bool everyCallAfter = false);
  void Clear();
  // DD_OK, or the result of the rule that fires for this call.
  HRESULT Check(std::string_view call);

 private:
  struct Rule {
    std::string call;
    int nth = 0;
    int seen = 0;
    HRESULT result = DD_OK;
    bool everyCallAfter = false;
  };
  std::vector<Rule> rules_;
};

struct MachineSettings {
  std::vector<DriverInfo> drivers;     // the primary display driver first
  DisplayMode desktopMode{1024, 768, 32};
  std::vector<DisplayMode> fullScreenModes;
  DDCAPS hardwareCaps;                 // HAL: DDCAPS2_CANRENDERWINDOWED set by default
  DDCAPS emulationCaps;                // HEL
  DWORD videoMemoryBytes = 32u << 20;

  static MachineSettings Default();
  // A machine on a real screen: its desktop mode, and full-screen modes at 8, 16, 24 and 32 bits for
  // every resolution the window system reports plus the classic 640x480, 800x600 and 1024x768 that
  // fit on the desktop (a window in full screen covers the desktop and shows any mode scaled).
  // Ordered by depth, then width, then height.
  static MachineSettings ForScreen(const DisplayMode& desktop, const std::vector<DisplayMode>& resolutions);
};

class DisplaySystem {
 public:
  explicit DisplaySystem(MachineSettings settings = MachineSettings::Default());

  const MachineSettings& Settings() const { return settings_; }
  MachineSettings& Settings() { return settings_; }

  void SetDirect3DProvider(Direct3DProvider provider) { direct3D_ = std::move(provider); }
  const Direct3DProvider& Direct3D() const { return direct3D_; }

  FaultInjector& Faults() { return faults_; }

  // DirectDraw objects, surfaces, clippers and palettes alive that were made on this machine.
  int LiveObjects() const { return liveObjects_.load(); }
  void ObjectCreated() { ++liveObjects_; }
  void ObjectDestroyed() { --liveObjects_; }

  // The mode the screen shows now; changes with SetDisplayMode and RestoreDisplayMode.
  DisplayMode CurrentMode() const { return currentMode_; }
  // Changing the mode loses every surface made before (they compare the mode generation).
  void ChangeMode(const DisplayMode& mode);
  std::uint64_t ModeGeneration() const { return modeGeneration_; }

  // Video memory bookkeeping: Reserve fails (false) when the bytes are not free.
  DWORD VideoMemoryFree() const { return settings_.videoMemoryBytes - videoMemoryUsed_; }
  bool ReserveVideoMemory(DWORD bytes);
  void ReleaseVideoMemory(DWORD bytes);

 private:
  MachineSettings settings_;
  Direct3DProvider direct3D_;
  FaultInjector faults_;
  std::atomic<int> liveObjects_{0};
  DisplayMode currentMode_;
  std::uint64_t modeGeneration_ = 0;
  DWORD videoMemoryUsed_ = 0;
};

// The machine that DirectDrawEnumerateExA and DirectDrawCreateEx use now (a default one until set).
std::shared_ptr<DisplaySystem> CurrentDisplaySystem();
// Installs a machine; nullptr installs a fresh default one.
void SetDisplaySystem(std::shared_ptr<DisplaySystem> display);

// Installs a fresh machine for the lifetime of a test and puts the previous one back afterwards.
class ScopedDisplaySystem {
 public:
  explicit ScopedDisplaySystem(MachineSettings settings = MachineSettings::Default());
  ~ScopedDisplaySystem();
  ScopedDisplaySystem(const ScopedDisplaySystem&) = delete;
  ScopedDisplaySystem& operator=(const ScopedDisplaySystem&) = delete;
  DisplaySystem& operator*() const { return *display_; }
  DisplaySystem* operator->() const { return display_.get(); }

 private:
  std::shared_ptr<DisplaySystem> previous_;
  std::shared_ptr<DisplaySystem> display_;
};

}  // namespace ddraw
