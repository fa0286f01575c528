// The injectable machine: defaults, fault rules, video-memory bookkeeping and the current instance.
#include "platform/ddraw/display_system.h"

#include <algorithm>
#include <mutex>

namespace ddraw {

// Keeps the state of a simulated display machine and the process-wide slot that names the current
// one. Fault rules count matching calls and can replace a result; a mode change raises a
// generation number that surfaces compare with their own to learn that they are lost; video memory
// is a byte counter, not real storage. The slot is filled with a default machine on first use, and
// a mutex guards its reading and replacement. Callers get shared ownership, so a machine outlives
// its removal from the slot while somebody still holds it.
void FaultInjector::FailCall(std::string_view call, int nth, HRESULT result, bool everyCallAfter) {
  rules_.push_back(Rule{std::string(call), nth, 0, result, everyCallAfter});
}

void FaultInjector::Clear() { rules_.clear(); }

// A matching rule counts the call even when an earlier rule has already decided the outcome, so
// rules for the same call keep independent counts. With nth 2, three calls give DD_OK, the error,
// DD_OK; with everyCallAfter they give DD_OK, the error, the error.
HRESULT FaultInjector::Check(std::string_view call) {
  HRESULT outcome = DD_OK;
  for (Rule& rule : rules_) {
    if (rule.call != call) continue;
    ++rule.seen;
    const bool fires = rule.everyCallAfter ? rule.seen >= rule.nth : rule.seen == rule.nth;
    if (fires && outcome == DD_OK) outcome = rule.result;
  }
  return outcome;
}

MachineSettings MachineSettings::Default() {
  MachineSettings settings;
  settings.drivers.push_back(DriverInfo{false, GUID{}, "Primary Display Driver", "display"});
  for (DWORD bits : {8u, 16u, 24u, 32u}) {
    for (auto [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}}) {
      settings.fullScreenModes.push_back(DisplayMode{w, h, bits});
    }
  }
  settings.hardwareCaps.dwSize = kCapsSize;
  settings.hardwareCaps.dwCaps = DDCAPS_3D | DDCAPS_BLT | DDCAPS_BLTSTRETCH | DDCAPS_BLTCOLORFILL |
                                 DDCAPS_COLORKEY | DDCAPS_PALETTE;
  settings.hardwareCaps.dwCaps2 = DDCAPS2_CANRENDERWINDOWED | DDCAPS2_WIDESURFACES;
  settings.hardwareCaps.dwCKeyCaps = DDCKEYCAPS_SRCBLT;
  settings.hardwareCaps.dwPalCaps = DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA;
  settings.hardwareCaps.dwZBufferBitDepths = 0x400 | 0x100;  // 16 and 24 bits, as DirectDraw encodes them
  settings.emulationCaps = settings.hardwareCaps;
  // The copy is taken once the hardware caps are complete, so emulation differs only in lacking
  // 3D.
  settings.emulationCaps.dwCaps &= ~DDCAPS_3D;
  return settings;
}

MachineSettings MachineSettings::ForScreen(const DisplayMode& desktop, const std::vector<DisplayMode>& resolutions) {
  std::vector<std::pair<DWORD, DWORD>> sizes;
  for (const DisplayMode& mode : resolutions) sizes.emplace_back(mode.width, mode.height);
  for (auto classic : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}}) {
    // An 800x600 desktop gains 640x480 and 800x600 but not 1024x768. Reported resolutions are not
    // held to this limit.
    if (classic.first <= desktop.width && classic.second <= desktop.height) sizes.push_back(classic);
  }
  // Sorting must come first because std::unique drops only neighbouring duplicates.
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  MachineSettings settings = Default();
  settings.desktopMode = desktop;
  settings.fullScreenModes.clear();
  for (DWORD bits : {8u, 16u, 24u, 32u}) {
    for (auto [width, height] : sizes) {
      if (width > 0 && height > 0) settings.fullScreenModes.push_back(DisplayMode{width, height, bits});
    }
  }
  return settings;
}

// The mode is read from the member, since the parameter has been moved from by then.
DisplaySystem::DisplaySystem(MachineSettings settings)
    : settings_(std::move(settings)), currentMode_(settings_.desktopMode) {}

// Setting the same mode again loses no surfaces. Leaving a mode and coming back raises the
// generation twice, so older surfaces stay lost.
void DisplaySystem::ChangeMode(const DisplayMode& mode) {
  if (mode == currentMode_) return;
  currentMode_ = mode;
  ++modeGeneration_;
}

bool DisplaySystem::ReserveVideoMemory(DWORD bytes) {
  // Comparing with the free amount avoids a sum of used and requested bytes that could wrap
  // around.
  if (bytes > VideoMemoryFree()) return false;
  videoMemoryUsed_ += bytes;
  return true;
}

void DisplaySystem::ReleaseVideoMemory(DWORD bytes) {
  // Releasing more than is in use stops at zero instead of wrapping.
  videoMemoryUsed_ -= bytes > videoMemoryUsed_ ? videoMemoryUsed_ : bytes;
}

namespace {

struct CurrentMachine {
  std::mutex lock;
  std::shared_ptr<DisplaySystem> display;
};

CurrentMachine& Current() {
  static CurrentMachine current;
  return current;
}

}  // namespace

std::shared_ptr<DisplaySystem> CurrentDisplaySystem() {
  CurrentMachine& current = Current();
  std::lock_guard guard(current.lock);
  if (!current.display) current.display = std::make_shared<DisplaySystem>();
  return current.display;
}

void SetDisplaySystem(std::shared_ptr<DisplaySystem> display) {
  CurrentMachine& current = Current();
  std::lock_guard guard(current.lock);
  current.display = display ? std::move(display) : std::make_shared<DisplaySystem>();
}

// The previous machine is fetched before the new one is installed. Nested scopes must end in
// reverse order, or the wrong machine is put back.
ScopedDisplaySystem::ScopedDisplaySystem(MachineSettings settings)
    : previous_(CurrentDisplaySystem()), display_(std::make_shared<DisplaySystem>(std::move(settings))) {
  SetDisplaySystem(display_);
}

ScopedDisplaySystem::~ScopedDisplaySystem() { SetDisplaySystem(previous_); }

}  // namespace ddraw
