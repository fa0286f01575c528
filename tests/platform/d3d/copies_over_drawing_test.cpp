// Copies onto the render target after a scene join the device's recording: the drawing they cover
// is left out, and the depth there is owed until a clear covers it or something wants it. Whatever
// comes next (a lock of the z-buffer, a clear of all or part of it, a scene drawn over the old
// depth), the target and the z-buffer hold exactly what drawing the scene and then copying gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "own_surfaces.h"
#include "render_harness.h"

namespace d3d::testing {
namespace {

constexpr DWORD kWidth = 300, kHeight = 140;
constexpr std::uint32_t kClear = 0x112233u, kKey = 0xF808F8u, kFrame = 0x404850u;

// A painted frame over the whole target: keyed (the scene shows) in a window with a notch on its
// left and an opaque island inside, so that rows see through at different columns.
const win::RECT kWindow{60, 20, 240, 120}, kNotch{20, 50, 60, 70}, kIsland{140, 60, 160, 80};

class SceneUnderFrame {
 public:
  // `copiesJoin`: the copies come straight after the scene; otherwise a lock of the target has the
  // scene filled in first, and they are made at once.
  SceneUnderFrame(int threads, bool copiesJoin) : surfaces_(threads), copiesJoin_(copiesJoin) {
    target_ = surfaces_.CreateSurface(kWidth, kHeight, ddraw::DDSCAPS_OFFSCREENPLAIN | ddraw::DDSCAPS_3DDEVICE);
    zBuffer_ = surfaces_.AttachZBuffer(target_.Get(), kWidth, kHeight);
    device_ = surfaces_.CreateDevice(target_.Get());
    frame_ = surfaces_.CreateSurface(kWidth, kHeight, ddraw::DDSCAPS_OFFSCREENPLAIN);
    Fill(frame_.Get(), kFrame);
    for (win::RECT r : {kWindow, kNotch}) Fill(frame_.Get(), kKey, &r);
    win::RECT island = kIsland;
    Fill(frame_.Get(), kFrame, &island);
    ddraw::DDCOLORKEY key{kKey, kKey};
    frame_->SetColorKey(ddraw::DDCKEY_SRCBLT, &key);
    glyph_ = surfaces_.CreateSurface(8, 8, ddraw::DDSCAPS_OFFSCREENPLAIN);
    Fill(glyph_.Get(), 0);
    win::RECT stroke{2, 0, 5, 8};
    Fill(glyph_.Get(), 0xFFFFFF, &stroke);
    ddraw::DDCOLORKEY black{0, 0};
    glyph_->SetColorKey(ddraw::DDCKEY_SRCBLT, &black);
    // Textures of our own, whose versions spare the device reading them again every scene.
    texture_ = Texture([](int x, int y) { return (x / 4 + y / 4) % 2 ? 0x30C060u : 0xE0A040u; });
    keyed_ = Texture([](int x, int y) { return (x + y) % 5 == 0 ? kKey : 0x8080F0u; });
    ddraw::DDCOLORKEY spriteKey{kKey, kKey};
    keyed_->SetColorKey(ddraw::DDCKEY_SRCBLT, &spriteKey);
    device_->SetRenderState(D3DRENDERSTATE_AMBIENT, 0);
    device_->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    // A scene first, so that the device has read the textures: a texture read anew has the
    // drawing recorded before it filled in, and the scene would not come whole to the copies.
    // Its clear is black, so that no colour of it passes for the next scene's.
    DrawScene(D3DCMP_LESSEQUAL, 0);
    WordAt(target_.Get(), 0, 0);
  }

  // Textured ground, a large mesh, keyed sprites and plain quads at several depths, crossing the
  // window's edges, and in the window's upper right corner only the first columns of one quad;
  // `depthFunc` for the plain quads.
  void DrawScene(DWORD depthFunc = D3DCMP_LESSEQUAL, std::uint32_t clearColor = kClear) {
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColor, 1, 0), D3D_OK);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    DrawLayers(depthFunc, 0.0f);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
  }

  // The painted frame's copies: a glyph in the window, then the frame.
  void CopyFrame() {
    if (!copiesJoin_) WordAt(target_.Get(), 0, 0);
    EXPECT_EQ(target_->BltFast(100, 30, glyph_.Get(), nullptr, ddraw::DDBLTFAST_SRCCOLORKEY), ddraw::DD_OK);
    EXPECT_EQ(target_->BltFast(0, 0, frame_.Get(), nullptr, ddraw::DDBLTFAST_SRCCOLORKEY), ddraw::DD_OK);
  }

  // A second scene over what the first left, moved so that its quads meet the old depth.
  void DrawOver(bool clear, const D3DRECT* part = nullptr) {
    if (clear) {
      const DWORD flags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER;
      ASSERT_EQ(device_->Clear(part ? 1 : 0, const_cast<D3DRECT*>(part), flags, kClear, 1, 0), D3D_OK);
    }
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    DrawLayers(D3DCMP_LESSEQUAL, 0.07f);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
  }

  std::vector<std::uint32_t> Colors() { return Words(target_.Get(), 4); }
  std::vector<std::uint32_t> Depths() { return Words(zBuffer_.Get(), 2); }

  ddraw::IDirectDrawSurface7* Target() { return target_.Get(); }
  IDirect3DDevice7* Device() { return device_.Get(); }

 private:
  win::ComPtr<ddraw::IDirectDrawSurface7> Texture(const std::function<std::uint32_t(int, int)>& texel) {
    auto texture = surfaces_.CreateSurface(16, 16, ddraw::DDSCAPS_TEXTURE);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        win::RECT pixel{x, y, x + 1, y + 1};
        Fill(texture.Get(), texel(x, y), &pixel);
      }
    return texture;
  }

  void Glow(std::uint32_t color) {
    D3DMATERIAL7 glow;
    glow.emissive = {static_cast<float>(color >> 16) / 255, static_cast<float>((color >> 8) & 0xFF) / 255,
                     static_cast<float>(color & 0xFF) / 255, 1};
    glow.diffuse = {0, 0, 0, 1};
    device_->SetMaterial(&glow);
  }

  void DrawGrid(int cells, float x0, float y0, float x1, float y1, float z) {
    std::vector<D3DVERTEX> grid = FacingGrid(cells, x0, y0, x1, y1, z, 3);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, grid.data(), static_cast<DWORD>(grid.size()), 0), D3D_OK);
  }

  void DrawLayers(DWORD depthFunc, float shift) {
    Glow(0xFFFFFF);
    device_->SetTexture(0, texture_.Get());
    DrawGrid(12, -1.0f + shift, -1.0f, 1.0f, 0.3f + shift, 0.6f);  // large enough to be set up at once
    device_->SetTexture(0, keyed_.Get());
    device_->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 1);
    for (int i = 0; i < 5; ++i) {
      const float x = -0.95f + 0.25f * static_cast<float>(i) + shift;
      DrawGrid(1, x, -0.8f, x + 0.45f, 0.9f, 0.3f + 0.05f * static_cast<float>(i));
    }
    device_->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 0);
    device_->SetTexture(0, nullptr);
    device_->SetRenderState(D3DRENDERSTATE_ZFUNC, depthFunc);
    const std::uint32_t colors[] = {0xC03030u, 0x30C0C0u, 0xC0C030u, 0x6030C0u};
    for (int i = 0; i < 4; ++i) {
      Glow(colors[i]);
      const float y = -1.1f + 0.55f * static_cast<float>(i) - shift;
      DrawGrid(2, -1.1f, y, 1.1f - 0.3f * static_cast<float>(i), y + 0.8f, 0.55f - 0.1f * static_cast<float>(i));
    }
    // One that shows only in its first few columns, at the window's right edge.
    Glow(0xF0F0F0);
    DrawGrid(1, 0.56f + shift, 0.35f, 0.9f, 0.45f, 0.2f);
    device_->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
  }

  static std::vector<std::uint32_t> Words(ddraw::IDirectDrawSurface7* surface, int bytes) {
    std::vector<std::uint32_t> words;
    for (DWORD y = 0; y < kHeight; ++y)
      for (DWORD x = 0; x < kWidth; ++x) words.push_back(WordAt(surface, static_cast<int>(x), static_cast<int>(y), bytes));
    return words;
  }

  OwnSurfaces surfaces_;
  bool copiesJoin_;
  win::ComPtr<ddraw::IDirectDrawSurface7> target_, zBuffer_, frame_, glyph_, texture_, keyed_;
  win::ComPtr<IDirect3DDevice7> device_;
};

struct Sequel {
  const char* name;
  std::function<void(SceneUnderFrame&)> run;
};

TEST(CopiesOverDrawingTest, WhatComesAfterTheCopiesFindsTheTargetsAsIfDrawnWhole) {
  const D3DRECT part{0, 0, 150, 140};
  const Sequel sequels[] = {
      {"the z-buffer is read", [](SceneUnderFrame&) {}},
      {"a clear of all comes first", [](SceneUnderFrame& s) { s.DrawOver(true); }},
      {"a clear of part comes first", [&part](SceneUnderFrame& s) { s.DrawOver(true, &part); }},
      {"a scene is drawn over the old depth", [](SceneUnderFrame& s) { s.DrawOver(false); }},
  };
  for (int threads : {1, 2}) {
    for (const Sequel& sequel : sequels) {
      SceneUnderFrame joined(threads, true), settled(threads, false);
      for (SceneUnderFrame* s : {&joined, &settled}) {
        s->DrawScene();
        s->CopyFrame();
        sequel.run(*s);
      }
      const std::vector<std::uint32_t> depths = settled.Depths(), colors = settled.Colors();
      EXPECT_EQ(joined.Depths(), depths) << sequel.name << ", " << threads << " threads";
      EXPECT_EQ(joined.Colors(), colors) << sequel.name << ", " << threads << " threads";
      ASSERT_NE(depths.front(), depths[depths.size() / 2]) << "the scene writes depth under the frame";
      ASSERT_NE(std::count(colors.begin(), colors.end(), kClear), 0) << "the clear shows in the window";
    }
  }
}

// Where a draw's depth depends on the order of the draws (here: always written), nothing is left
// out, and the result is the same.
TEST(CopiesOverDrawingTest, DepthThatHangsOnTheOrderOfDrawsIsDrawnWhole) {
  SceneUnderFrame joined(2, true), settled(2, false);
  for (SceneUnderFrame* s : {&joined, &settled}) {
    s->DrawScene(D3DCMP_ALWAYS);
    s->CopyFrame();
    s->DrawOver(false);
  }
  EXPECT_EQ(joined.Depths(), settled.Depths());
  EXPECT_EQ(joined.Colors(), settled.Colors());
}

// A copy that joined the recording reads its source when the recording is filled in: a change to
// the source after the copy has the recording filled in first.
TEST(CopiesOverDrawingTest, ACopyKeepsTheSourceAsItWasWhenCopied) {
  OwnSurfaces surfaces(2);
  auto target = surfaces.CreateSurface(kWidth, kHeight, ddraw::DDSCAPS_OFFSCREENPLAIN | ddraw::DDSCAPS_3DDEVICE);
  auto zBuffer = surfaces.AttachZBuffer(target.Get(), kWidth, kHeight);
  auto device = surfaces.CreateDevice(target.Get());
  auto source = surfaces.CreateSurface(kWidth, kHeight, ddraw::DDSCAPS_OFFSCREENPLAIN);
  Fill(source.Get(), 0x00FF00u);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1, 0), D3D_OK);
  win::RECT half{0, 0, 150, 140};
  EXPECT_EQ(target->BltFast(0, 0, source.Get(), &half, 0), ddraw::DD_OK);
  EXPECT_EQ(target->BltFast(150, 0, source.Get(), &half, 0), ddraw::DD_OK);
  Fill(source.Get(), 0xFF0000u);
  EXPECT_EQ(WordAt(target.Get(), 10, 10) & 0xFFFFFFu, 0x00FF00u);
  EXPECT_EQ(WordAt(target.Get(), 290, 130) & 0xFFFFFFu, 0x00FF00u);
}

}  // namespace
}  // namespace d3d::testing
