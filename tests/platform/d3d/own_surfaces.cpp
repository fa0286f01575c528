// Devices over our own DirectDraw surfaces (see own_surfaces.h).
#include "own_surfaces.h"

#include <gtest/gtest.h>

#include <cstring>

namespace d3d::testing {

// Builds the DirectDraw and Direct3D objects that tests draw with, over the display system held in
// machine_. The constructor runs in a fixed order: the device is installed into the machine with
// its thread count, then DirectDraw is created, and Direct3D is asked from that DirectDraw object.
// The usual path afterwards is a target from CreateSurface, a depth buffer from AttachZBuffer,
// then CreateDevice on the target, with Fill and WordAt writing and reading raw pixels. Failed
// calls are recorded with EXPECT, which lets the test run on, because ASSERT cannot be used in
// functions that return a value.
OwnSurfaces::OwnSurfaces(int threads) {
  InstallInto(*machine_, DeviceOptions{threads});
  void* object = nullptr;
  EXPECT_EQ(ddraw::DirectDrawCreateEx(nullptr, &object, ddraw::IID_IDirectDraw7, nullptr), ddraw::DD_OK);
  directDraw_ = win::ComPtr<ddraw::IDirectDraw7>::Attach(static_cast<ddraw::IDirectDraw7*>(object));
  directDraw_->SetCooperativeLevel(nullptr, ddraw::DDSCL_NORMAL);
  EXPECT_EQ(directDraw_->QueryInterface(IID_IDirect3D7, &object), D3D_OK);
  direct3D_ = win::ComPtr<IDirect3D7>::Attach(static_cast<IDirect3D7*>(object));
}

win::ComPtr<ddraw::IDirectDrawSurface7> OwnSurfaces::CreateSurface(DWORD width, DWORD height, DWORD caps) {
  ddraw::DDSURFACEDESC2 desc;
  desc.dwSize = ddraw::kSurfaceDescSize;
  desc.dwFlags = ddraw::DDSD_CAPS | ddraw::DDSD_WIDTH | ddraw::DDSD_HEIGHT | ddraw::DDSD_PIXELFORMAT;
  desc.dwWidth = width;
  desc.dwHeight = height;
  desc.ddsCaps.dwCaps = caps | ddraw::DDSCAPS_SYSTEMMEMORY;
  // 32 bits per pixel with red, green and blue masks and no alpha mask: 0x00FF8000 is red 255,
  // green 128, blue 0.
  desc.ddpfPixelFormat = {32, ddraw::DDPF_RGB, 0, {32}, {0xFF0000}, {0xFF00}, {0xFF}, {0}};
  win::ComPtr<ddraw::IDirectDrawSurface7> surface;
  EXPECT_EQ(directDraw_->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr), ddraw::DD_OK);
  return surface;
}

win::ComPtr<ddraw::IDirectDrawSurface7> OwnSurfaces::CreatePrimary(win::Window& window) {
  // Replaces the windowless cooperative level that the constructor set.
  EXPECT_EQ(directDraw_->SetCooperativeLevel(&window, ddraw::DDSCL_NORMAL), ddraw::DD_OK);
  ddraw::DDSURFACEDESC2 desc;
  desc.dwSize = ddraw::kSurfaceDescSize;
  // Only the caps are given, since a primary surface takes its size and format from the display
  // mode.
  desc.dwFlags = ddraw::DDSD_CAPS;
  desc.ddsCaps.dwCaps = ddraw::DDSCAPS_PRIMARYSURFACE;
  win::ComPtr<ddraw::IDirectDrawSurface7> surface;
  EXPECT_EQ(directDraw_->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr), ddraw::DD_OK);
  return surface;
}

win::ComPtr<ddraw::IDirectDrawSurface7> OwnSurfaces::AttachZBuffer(ddraw::IDirectDrawSurface7* target, DWORD width,
                                                                  DWORD height) {
  ddraw::DDSURFACEDESC2 desc;
  desc.dwSize = ddraw::kSurfaceDescSize;
  desc.dwFlags = ddraw::DDSD_CAPS | ddraw::DDSD_WIDTH | ddraw::DDSD_HEIGHT | ddraw::DDSD_PIXELFORMAT;
  desc.dwWidth = width;
  desc.dwHeight = height;
  desc.ddsCaps.dwCaps = ddraw::DDSCAPS_ZBUFFER | ddraw::DDSCAPS_SYSTEMMEMORY;
  // For a z-buffer the same fields mean 16 depth bits, no stencil bits and a depth mask of 0xFFFF.
  // The caller must pass the target's size, as nothing here compares the two.
  desc.ddpfPixelFormat = {32, ddraw::DDPF_ZBUFFER, 0, {16}, {0}, {0xFFFF}, {0}, {0}};
  win::ComPtr<ddraw::IDirectDrawSurface7> zBuffer;
  EXPECT_EQ(directDraw_->CreateSurface(&desc, zBuffer.ReleaseAndGetAddressOf(), nullptr), ddraw::DD_OK);
  EXPECT_EQ(target->AddAttachedSurface(zBuffer.Get()), ddraw::DD_OK);
  return zBuffer;
}

win::ComPtr<IDirect3DDevice7> OwnSurfaces::CreateDevice(ddraw::IDirectDrawSurface7* target) {
  win::ComPtr<IDirect3DDevice7> device;
  EXPECT_EQ(direct3D_->CreateDevice(IID_IDirect3DHALDevice, target, device.ReleaseAndGetAddressOf()), D3D_OK);
  return device;
}

std::uint32_t WordAt(ddraw::IDirectDrawSurface7* surface, int x, int y, int bytes) {
  ddraw::DDSURFACEDESC2 locked;
  locked.dwSize = ddraw::kSurfaceDescSize;
  EXPECT_EQ(surface->Lock(nullptr, &locked, ddraw::DDLOCK_WAIT, nullptr), ddraw::DD_OK);
  // Starts at zero because a 2-byte pixel overwrites only two of the four bytes. It is also the
  // result when the lock yields no memory.
  std::uint32_t word = 0;
  if (locked.lpSurface)
    std::memcpy(&word, static_cast<const std::uint8_t*>(locked.lpSurface) + y * locked.lPitch + x * bytes,
                static_cast<std::size_t>(bytes));
  surface->Unlock(nullptr);
  return word;
}

void Fill(ddraw::IDirectDrawSurface7* surface, std::uint32_t value, win::RECT* rect) {
  ddraw::DDBLTFX fx;
  fx.dwSize = ddraw::kBltFxSize;
  // The value is written as it stands, so it must already be in the surface's pixel format. A null
  // rect fills the whole surface.
  fx.dwFillColor = value;
  EXPECT_EQ(surface->Blt(rect, nullptr, nullptr, ddraw::DDBLT_COLORFILL | ddraw::DDBLT_WAIT, &fx), ddraw::DD_OK);
}

}  // namespace d3d::testing
