// Textures kept across scenes: a texture made by the DirectDraw layer is converted once and
// reused while it stays the same; every kind of change to it shows in the next scene.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "own_surfaces.h"
#include "render_harness.h"

namespace d3d::testing {
namespace {

// Raw pixels of the 32-bit format (no alpha bits) and the clear colour.
constexpr std::uint32_t kRed = 0xFF0000u, kBlue = 0x0000FFu, kGreen = 0x00FF00u, kClear = 0x112233u;

// A 32 x 24 target of the DirectDraw layer with a device over it and an 8 x 8 texture of its own.
class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = surfaces_.CreateSurface(32, 24, ddraw::DDSCAPS_OFFSCREENPLAIN | ddraw::DDSCAPS_3DDEVICE);
    texture_ = surfaces_.CreateSurface(8, 8, ddraw::DDSCAPS_TEXTURE);
    device_ = surfaces_.CreateDevice(target_.Get());
    device_->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    device_->SetTexture(0, texture_.Get());
  }

  void FillTexture(std::uint32_t color) { Fill(texture_.Get(), color); }

  // One scene: clear, then a textured quad over the middle half of the view; the middle pixel.
  std::uint32_t DrawScene() {
    std::vector<D3DVERTEX> quad = FacingGrid(1, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kClear, 1, 0), D3D_OK);
    EXPECT_EQ(device_->BeginScene(), D3D_OK);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, quad.data(), 6, D3DDP_WAIT), D3D_OK);
    EXPECT_EQ(device_->EndScene(), D3D_OK);
    return WordAt(target_.Get(), 16, 12) & 0xFFFFFFu;
  }

  OwnSurfaces surfaces_;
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
         auto source = surfaces_.CreateSurface(8, 8, ddraw::DDSCAPS_OFFSCREENPLAIN);
         Fill(source.Get(), kRed);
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
