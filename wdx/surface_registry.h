// The host's surface registry: every surface made from an image lives in one entry, found by name
// (without regard to case) or by index. Slots are never removed, so indices stay valid.
#pragma once

#include <string>

#include "platform/ddraw/ddraw.h"
#include "platform/win/com.h"

namespace wdx {

class TWDirectDrawBasicSurface;

class TSurfaceContainer {
 public:
  TSurfaceContainer() = default;
  ~TSurfaceContainer();
  TSurfaceContainer(const TSurfaceContainer&) = delete;
  TSurfaceContainer& operator=(const TSurfaceContainer&) = delete;

  TWDirectDrawBasicSurface* Surface = nullptr;  // owned when OwnsSurface
  std::string Name;
  bool WithAlpha = false;
  bool OwnsSurface = true;
  win::ComPtr<ddraw::IDirectDrawSurface7> Parent;
  int Index = -1;
};

}  // namespace wdx
