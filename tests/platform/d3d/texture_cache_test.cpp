// Textures kept across scenes: a texture made by the DirectDraw layer is converted once and
// reused while it stays the same; every kind of change to it shows in the next scene.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/ddraw/display_system.h"
#include "render_harness.h"

namespace d3d::testing {
namespace {

// Raw pixels of the 32-bit format (no alpha bits) and the clear colour.
constexpr std::uint32_t kRed = 0xFF0000u, kBlue = 0x0000FFu, kGreen = 0x00FF00u, kClear = 0x112233u;

// A 32 x 24 target of the DirectDraw layer with a device over it and an 8 x 8 texture of its own.
class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallInto(*machine_, DeviceOptions{1});
    void* object = nullptr;
    ASSERT_EQ(ddraw::DirectDrawCreateEx(nullptr, &object, ddraw::IID_IDirectDraw7, nullptr), ddraw::DD_OK);
    directDraw_ = win::ComPtr<ddraw::IDirectDraw7>::Attach(static_cast<ddraw::IDirectDraw7*>(object));
    directDraw_->SetCooperativeLevel(nullptr, ddraw::DDSCL_NORMAL);
    ASSERT_EQ(directDraw_->QueryInterface(IID_IDirect3D7, &object), D3D_OK);
    auto direct3D = win::ComPtr<IDirect3D7>::Attach(static_cast<IDirect3D7*>(object));
    target_ = CreateSurface(32, 24, ddraw::DDSCAPS_OFFSCREENPLAIN | ddraw::DDSCAPS_3DDEVICE);
    texture_ = CreateSurface(8, 8, ddraw::DDSCAPS_TEXTURE);
    ASSERT_EQ(direct3D->CreateDevice(IID_IDirect3DHALDevice, target_.Get(), device_.ReleaseAndGetAddressOf()), D3D_OK);
    device_->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    device_->SetTexture(0, texture_.Get());
  }

  win::ComPtr<ddraw::IDirectDrawSurface7> CreateSurface(DWORD width, DWORD height, DWORD caps) {
    ddraw::DDSURFACEDESC2 desc;
    desc.dwSize = ddraw::kSurfaceDescSize;
    desc.dwFlags = ddraw::DDSD_CAPS | ddraw::DDSD_WIDTH | ddraw::DDSD_HEIGHT | ddraw::DDSD_PIXELFORMAT;
    desc.dwWidth = width;
    desc.dwHeight = height;
    desc.ddsCaps.dwCaps = caps | ddraw::DDSCAPS_SYSTEMMEMORY;
    desc.ddpfPixelFormat = {32, ddraw::DDPF_RGB, 0, {32}, {0xFF0000}, {0xFF00}, {0xFF}, {0}};
    win::ComPtr<ddraw::IDirectDrawSurface7> surface;
    EXPECT_EQ(directDraw_->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr), ddraw::DD_OK);
    return surface;
  }

  void FillTexture(std::uint32_t color) {
    ddraw::DDBLTFX fx;
    fx.dwSize = ddraw::kBltFxSize;
    fx.dwFillColor = color;
    ASSERT_EQ(texture_->Blt(nullptr, nullptr, nullptr, ddraw::DDBLT_COLORFILL | ddraw::DDBLT_WAIT, &fx), ddraw::DD_OK);
  }

  // One scene: clear, then a textured quad over the middle half of the view; the middle pixel.
  std::uint32_t DrawScene() {
    std::vector<D3DVERTEX> quad = FacingGrid(1, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kClear, 1, 0), D3D_OK);
    EXPECT_EQ(device_->BeginScene(), D3D_OK);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, quad.data(), 6, D3DDP_WAIT), D3D_OK);
    EXPECT_EQ(device_->EndScene(), D3D_OK);
    ddraw::DDSURFACEDESC2 locked;
    locked.dwSize = ddraw::kSurfaceDescSize;
    EXPECT_EQ(target_->Lock(nullptr, &locked, ddraw::DDLOCK_WAIT, nullptr), ddraw::DD_OK);
    std::uint32_t pixel;
    std::memcpy(&pixel, static_cast<const std::uint8_t*>(locked.lpSurface) + 12 * locked.lPitch + 16 * 4, 4);
    target_->Unlock(nullptr);
    return pixel & 0xFFFFFFu;
  }

  ddraw::ScopedDisplaySystem machine_;
  win::ComPtr<ddraw::IDirectDraw7> directDraw_;
  win::ComPtr<ddraw::IDirectDrawSurface7> target_, texture_;
  win::ComPtr<IDirect3DDevice7> device_;
};

TEST_F(TextureCacheTest, EveryChangeToATextureShowsInTheNextScene) {
  FillTexture(kRed);
  EXPECT_EQ(DrawScene(), kRed);
  struct Change {
    const char* name;
    std::function<void()> apply;
    std::uint32_t expected;
  };
  const Change changes[] = {
      {"nothing", [] {}, kRed},
      {"colour fill", [&] { FillTexture(kBlue); }, kBlue},
      {"write through a lock", [&] {
         ddraw::DDSURFACEDESC2 desc;
         desc.dwSize = ddraw::kSurfaceDescSize;
         ASSERT_EQ(texture_->Lock(nullptr, &desc, ddraw::DDLOCK_WAIT, nullptr), ddraw::DD_OK);
         for (DWORD y = 0; y < desc.dwHeight; ++y)
           for (DWORD x = 0; x < desc.dwWidth; ++x)
             std::memcpy(static_cast<std::uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * 4, &kGreen, 4);
         texture_->Unlock(nullptr);
       }, kGreen},
      {"blit from another surface", [&] {
         auto source = CreateSurface(8, 8, ddraw::DDSCAPS_OFFSCREENPLAIN);
         ddraw::DDBLTFX fx;
         fx.dwSize = ddraw::kBltFxSize;
         fx.dwFillColor = kRed;
         source->Blt(nullptr, nullptr, nullptr, ddraw::DDBLT_COLORFILL | ddraw::DDBLT_WAIT, &fx);
         ASSERT_EQ(texture_->Blt(nullptr, source.Get(), nullptr, ddraw::DDBLT_WAIT, nullptr), ddraw::DD_OK);
       }, kRed},
      // With colour keying on, a key equal to every texel leaves only the clear colour.
      {"colour key", [&] {
         device_->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 1);
         ddraw::DDCOLORKEY key{kRed, kRed};
         ASSERT_EQ(texture_->SetColorKey(ddraw::DDCKEY_SRCBLT, &key), ddraw::DD_OK);
       }, kClear},
  };
  for (const Change& change : changes) {
    change.apply();
    EXPECT_EQ(DrawScene(), change.expected) << change.name;
  }
}

}  // namespace
}  // namespace d3d::testing
