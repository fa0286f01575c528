// The host's enumeration records: display drivers, video modes, 3D devices, and pixel formats.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/d3d/d3d.h"
#include "platform/ddraw/ddraw.h"
#include "platform/win/com.h"

namespace wdx {

struct TDriverInfo {
  win::GUID Guid{};
  bool HasGuid = false;  // the primary display driver has none
  std::string Description;
  std::string Name;
  void* Monitor = nullptr;
  // What DirectDrawCreateEx is given: this record's own GUID, or none for the primary driver.
  const win::GUID* GuidPtr() const { return HasGuid ? &Guid : nullptr; }
};

struct TVideoModeInfo {
  bool Windowed = false;
  int Width = 0;
  int Height = 0;
  int Bits = 0;
  ddraw::DDSURFACEDESC2 SurfaceDesc{};
};

struct Td3dDeviceInfo {
  win::GUID Guid{};
  std::string Description;
  std::string Name;
  d3d::D3DDEVICEDESC7 DeviceDesc{};
  bool Hardware = false;
  const win::GUID* GuidPtr() const { return &Guid; }
};

using TDDPixelFormat_DX6 = ddraw::DDPIXELFORMAT;

// Reading a list entry that does not exist (no selection, an empty list).
class EListError : public std::out_of_range {
 public:
  explicit EListError(int index) : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")") {}
};

}  // namespace wdx
