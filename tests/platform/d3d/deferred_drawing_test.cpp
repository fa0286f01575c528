// Drawing recorded for later over our own surfaces: whatever reaches for the target's or the
// z-buffer's pixels in the middle of a scene finds every draw made before it and none made after,
// and what it writes lies over the earlier draws and under the later ones, as if each draw had
// been filled in at once. The target spans several tiles, and two threads fill them in.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "own_surfaces.h"
#include "platform/gdi/dc.h"
#include "render_harness.h"

namespace d3d::testing {
namespace {

constexpr DWORD kWidth = 300, kHeight = 140;
constexpr std::uint32_t kClear = 0x112233u, kRed = 0xFF0000u, kBlue = 0x0000FFu, kGreen = 0x00FF00u;
// The red quad covers both probes; the blue one, drawn after it, only the right one. They lie in
// different tiles.
constexpr int kLeftX = 100, kRightX = 200, kProbeY = 70;

class DeferredDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = surfaces_.CreateSurface(kWidth, kHeight, ddraw::DDSCAPS_OFFSCREENPLAIN | ddraw::DDSCAPS_3DDEVICE);
    zBuffer_ = surfaces_.AttachZBuffer(target_.Get(), kWidth, kHeight);
    device_ = surfaces_.CreateDevice(target_.Get());
    device_->SetRenderState(D3DRENDERSTATE_AMBIENT, 0);
  }

  // A quad in clip space (the transforms are identity) glowing in `color`.
  void DrawQuad(float x0, float x1, float z, std::uint32_t color) {
    D3DMATERIAL7 glow;
    glow.emissive = {static_cast<float>(color >> 16) / 255, static_cast<float>((color >> 8) & 0xFF) / 255,
                     static_cast<float>(color & 0xFF) / 255, 1};
    glow.diffuse = {0, 0, 0, 1};
    device_->SetMaterial(&glow);
    std::vector<D3DVERTEX> quad = FacingGrid(1, x0, -0.5f, x1, 0.5f, z);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, quad.data(), 6, D3DDP_WAIT), D3D_OK);
  }

  // Red over both probes, then `between`, then blue over the right probe, nearer.
  void Scene(const std::function<void()>& between) {
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1, 0), D3D_OK);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    DrawQuad(-0.5f, 0.5f, 0.5f, kRed);
    between();
    DrawQuad(0.0f, 0.5f, 0.25f, kBlue);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
  }

  std::uint32_t Pixel(ddraw::IDirectDrawSurface7* surface, int x, int y) { return WordAt(surface, x, y) & 0xFFFFFFu; }

  OwnSurfaces surfaces_{2};
  win::ComPtr<ddraw::IDirectDrawSurface7> target_, zBuffer_;
  win::ComPtr<IDirect3DDevice7> device_;
};

TEST_F(DeferredDrawingTest, ReadersInTheMiddleOfASceneSeeTheDrawsBeforeThem) {
  auto copy = surfaces_.CreateSurface(kWidth, kHeight, ddraw::DDSCAPS_OFFSCREENPLAIN);
  struct Reader {
    const char* name;
    std::function<std::uint32_t()> read;  // the right probe's colour (or depth)
    std::uint32_t expected;
  };
  const Reader readers[] = {
      {"lock", [&] { return Pixel(target_.Get(), kRightX, kProbeY); }, kRed},
      {"blit out", [&] {
         EXPECT_EQ(copy->Blt(nullptr, target_.Get(), nullptr, ddraw::DDBLT_WAIT, nullptr), ddraw::DD_OK);
         return Pixel(copy.Get(), kRightX, kProbeY);
       }, kRed},
      {"fast blit out", [&] {
         EXPECT_EQ(copy->BltFast(0, 0, target_.Get(), nullptr, 0), ddraw::DD_OK);
         return Pixel(copy.Get(), kRightX, kProbeY);
       }, kRed},
      // z = 0.5 in 16 bits.
      {"z-buffer lock", [&] { return WordAt(zBuffer_.Get(), kRightX, kProbeY, 2); }, 0x8000u},
  };
  for (const Reader& reader : readers) {
    std::uint32_t seen = 0;
    Scene([&] { seen = reader.read(); });
    // Depth within rounding of the plane it comes from.
    EXPECT_NEAR(static_cast<double>(seen), static_cast<double>(reader.expected), 2.0) << reader.name;
    EXPECT_EQ(Pixel(target_.Get(), kLeftX, kProbeY), kRed) << reader.name;
    EXPECT_EQ(Pixel(target_.Get(), kRightX, kProbeY), kBlue) << reader.name;
  }
}

TEST_F(DeferredDrawingTest, WritersInTheMiddleOfASceneLieBetweenTheDraws) {
  auto green = surfaces_.CreateSurface(4, 4, ddraw::DDSCAPS_OFFSCREENPLAIN);
  Fill(green.Get(), kGreen);
  struct Writer {
    const char* name;
    std::function<void(int x, int y)> write;  // green at (x, y) and the pixel after it
  };
  const Writer writers[] = {
      {"colour fill", [&](int x, int y) {
         win::RECT r{x, y, x + 2, y + 1};
         Fill(target_.Get(), kGreen, &r);
       }},
      {"blit in", [&](int x, int y) {
         win::RECT to{x, y, x + 2, y + 1}, from{0, 0, 2, 1};
         EXPECT_EQ(target_->Blt(&to, green.Get(), &from, ddraw::DDBLT_WAIT, nullptr), ddraw::DD_OK);
       }},
      {"device context", [&](int x, int y) {
         gdi::HDC dc = nullptr;
         ASSERT_EQ(target_->GetDC(&dc), ddraw::DD_OK);
         gdi::FillRect(dc, win::RECT{x, y, x + 2, y + 1}, 0x00FF00);
         target_->ReleaseDC(dc);
       }},
      {"lock", [&](int x, int y) {
         ddraw::DDSURFACEDESC2 desc;
         desc.dwSize = ddraw::kSurfaceDescSize;
         ASSERT_EQ(target_->Lock(nullptr, &desc, ddraw::DDLOCK_WAIT, nullptr), ddraw::DD_OK);
         auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(desc.lpSurface) + y * desc.lPitch);
         row[x] = row[x + 1] = kGreen;
         target_->Unlock(nullptr);
       }},
  };
  for (const Writer& writer : writers) {
    Scene([&] {
      writer.write(kLeftX, kProbeY);
      writer.write(kRightX, kProbeY);
    });
    EXPECT_EQ(Pixel(target_.Get(), kLeftX, kProbeY), kGreen) << writer.name << ": over the earlier draw";
    EXPECT_EQ(Pixel(target_.Get(), kRightX, kProbeY), kBlue) << writer.name << ": under the later draw";
    EXPECT_EQ(Pixel(target_.Get(), kLeftX + 2, kProbeY), kRed) << writer.name;
  }
}

// Drawing that no scene end and no reader asked for is filled in all the same.
// A window on a fixed place of the screen whose client pixels the test reads.
class ScreenWindow : public win::Window {
 public:
  explicit ScreenWindow(win::RECT onScreen) : rect_(onScreen), pixels_(static_cast<std::size_t>(onScreen.Width()) * onScreen.Height()) {}
  win::RECT ClientRectOnScreen() const override { return rect_; }
  win::ClientPixels LockClientPixels() override {
    return {reinterpret_cast<std::uint8_t*>(pixels_.data()), rect_.Width() * 4, rect_.Width(), rect_.Height()};
  }
  void PresentClientPixels(const win::RECT& dirty) override {
    ++presents;
    lastDirty = dirty;
  }
  void Invalidate(bool) override {}
  std::uint32_t& At(int x, int y) { return pixels_[static_cast<std::size_t>(y) * rect_.Width() + x]; }

  int presents = 0;
  win::RECT lastDirty{};

 private:
  win::RECT rect_;
  std::vector<std::uint32_t> pixels_;
};

// A frame still owed goes to the screen tile by tile as the tiles are drawn: the window shows what
// the target holds, for the whole target, for a copy hanging over the window's corner and for a
// part of the target across several tiles; nothing outside the copy changes.
TEST_F(DeferredDrawingTest, CopiesToTheScreenShowWhatTheTargetHolds) {
  constexpr int kLeft = 50, kTop = 40;
  ScreenWindow window({kLeft, kTop, kLeft + static_cast<int>(kWidth), kTop + static_cast<int>(kHeight)});
  auto primary = surfaces_.CreatePrimary(window);
  struct Copy {
    win::RECT to, from, dirty;  // on the screen, in the target, in the window
  };
  const int w = kWidth, h = kHeight;
  for (const Copy& c : {Copy{{kLeft, kTop, kLeft + w, kTop + h}, {0, 0, w, h}, {0, 0, w, h}},
                        Copy{{20, 30, 20 + w, 30 + h}, {0, 0, w, h}, {0, 0, w - 30, h - 10}},
                        Copy{{kLeft + 100, kTop + 50, kLeft + 220, kTop + 100}, {90, 40, 210, 90}, {100, 50, 220, 100}}}) {
    SCOPED_TRACE(::testing::Message() << "from " << c.from.left << ", " << c.from.top << " to " << c.to.left << ", " << c.to.top);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) window.At(x, y) = 0xABABABu;
    Scene([] {});
    const int presents = window.presents;
    win::RECT to = c.to, from = c.from;
    ASSERT_EQ(primary->Blt(&to, target_.Get(), &from, ddraw::DDBLT_WAIT, nullptr), ddraw::DD_OK);
    EXPECT_EQ(window.presents, presents + 1);
    EXPECT_EQ(window.lastDirty, c.dirty);
    EXPECT_EQ(Pixel(target_.Get(), kLeftX, kProbeY), kRed);
    const win::LONG dx = c.from.left - (c.to.left - kLeft), dy = c.from.top - (c.to.top - kTop);
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool copied = x >= c.dirty.left && x < c.dirty.right && y >= c.dirty.top && y < c.dirty.bottom;
        const std::uint32_t expected = copied ? Pixel(target_.Get(), x + dx, y + dy) : 0xABABABu;
        wrong += (window.At(x, y) & 0xFFFFFFu) != expected;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(DeferredDrawingTest, ReleasingTheDeviceFillsInWhatItRecorded) {
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1, 0), D3D_OK);
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  DrawQuad(-0.5f, 0.5f, 0.5f, kRed);
  device_ = nullptr;
  EXPECT_EQ(Pixel(target_.Get(), kLeftX, kProbeY), kRed);
  EXPECT_EQ(Pixel(target_.Get(), 5, 5), kClear);
}


// Small draws wait for the end of the scene (or for whatever wants the pixels); the other render
// threads set them up as they come, and what is left then runs on every render thread at once.
// Overlapping without a depth test, so that their order shows, with state changing between them,
// clears of parts of the target, a mesh large enough to be set up at once and a lock in the
// middle, they give exactly the picture of one thread drawing each call as it comes. So they do
// when there are more of them than the device first keeps room for (the room grows while the
// other threads read it), and when the caller pauses long enough between them for the other
// threads to stop waiting for more.
struct KeptScene {
  int draws;
  bool pauses;
};

class KeptDraws {
 public:
  explicit KeptDraws(int threads) : surfaces_(threads) {
    target_ = surfaces_.CreateSurface(kWidth, kHeight, ddraw::DDSCAPS_OFFSCREENPLAIN | ddraw::DDSCAPS_3DDEVICE);
    zBuffer_ = surfaces_.AttachZBuffer(target_.Get(), kWidth, kHeight);
    device_ = surfaces_.CreateDevice(target_.Get());
  }

  void DrawScene(const KeptScene& scene) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0, 1);
    D3DLIGHT7 light;
    light.dltType = D3DLIGHT_POINT;
    light.dcvDiffuse = {1, 1, 1, 1};
    light.dvPosition = {0, 0, -1};
    light.dvRange = 10;
    light.dvAttenuation0 = 1;
    device_->SetLight(0, &light);
    device_->LightEnable(0, 1);
    device_->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1, 0), D3D_OK);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    for (int i = 0; i < scene.draws; ++i) {
      if (scene.pauses && i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      D3DMATERIAL7 material;
      material.emissive = {unit(random) * 0.5f, unit(random) * 0.5f, unit(random) * 0.5f, 1};
      material.diffuse = {unit(random), unit(random), unit(random), 1};
      device_->SetMaterial(&material);
      D3DMATRIX world;
      world._11 = world._22 = world._33 = world._44 = 1;
      world._41 = unit(random) * 1.6f - 0.8f, world._42 = unit(random) * 1.6f - 0.8f;
      device_->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
      device_->SetRenderState(D3DRENDERSTATE_ZENABLE, i % 3 != 0);
      const float size = 0.1f + unit(random) * 0.4f, z = unit(random);
      std::vector<D3DVERTEX> quad = FacingGrid(1 + i % 3, -size, -size, size, size, z);
      if (i % 2) {
        EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, quad.data(), static_cast<DWORD>(quad.size()), 0), D3D_OK);
      } else {
        // The same triangles by index, in reverse order.
        std::vector<WORD> indices(quad.size());
        for (std::size_t k = 0; k < indices.size(); ++k) indices[k] = static_cast<WORD>(indices.size() - 1 - k);
        EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, quad.data(), static_cast<DWORD>(quad.size()),
                                                indices.data(), static_cast<DWORD>(indices.size()), 0), D3D_OK);
      }
      if (i == 20) {
        D3DRECT part{40, 30, 170, 90};
        EXPECT_EQ(device_->Clear(1, &part, D3DCLEAR_TARGET, kGreen, 1, 0), D3D_OK);
      }
      if (i == 30) {
        device_->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
        std::vector<D3DVERTEX> mesh = FacingGrid(12, -0.3f, -0.9f, 0.3f, 0.2f, 0.5f);  // set up at once
        EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, mesh.data(), static_cast<DWORD>(mesh.size()), 0), D3D_OK);
      }
      if (i == 45) middle_ = Pixels();
    }
    ASSERT_EQ(device_->EndScene(), D3D_OK);
  }

  std::vector<std::uint32_t> Pixels() {
    ddraw::DDSURFACEDESC2 locked;
    locked.dwSize = ddraw::kSurfaceDescSize;
    EXPECT_EQ(target_->Lock(nullptr, &locked, ddraw::DDLOCK_WAIT, nullptr), ddraw::DD_OK);
    std::vector<std::uint32_t> pixels;
    for (DWORD y = 0; y < kHeight && locked.lpSurface; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(locked.lpSurface) + y * locked.lPitch);
      for (DWORD x = 0; x < kWidth; ++x) pixels.push_back(row[x] & 0xFFFFFFu);
    }
    target_->Unlock(nullptr);
    return pixels;
  }

  const std::vector<std::uint32_t>& Middle() const { return middle_; }

 private:
  OwnSurfaces surfaces_;
  win::ComPtr<ddraw::IDirectDrawSurface7> target_, zBuffer_;
  win::ComPtr<IDirect3DDevice7> device_;
  std::vector<std::uint32_t> middle_;
};

TEST(KeptDrawsTest, ManySmallDrawsGiveThePictureOfDrawingEachAtOnce) {
  for (const KeptScene& scene : {KeptScene{60, false}, KeptScene{700, false}, KeptScene{60, true}}) {
    SCOPED_TRACE(::testing::Message() << scene.draws << " draws" << (scene.pauses ? ", with pauses" : ""));
    KeptDraws single(1);
    single.DrawScene(scene);
    const std::vector<std::uint32_t> reference = single.Pixels();
    ASSERT_NE(reference, single.Middle()) << "the draws after the lock show";
    for (int threads : {2, 3}) {
      KeptDraws kept(threads);
      kept.DrawScene(scene);
      EXPECT_EQ(kept.Middle(), single.Middle()) << threads << " threads, in the middle of the scene";
      EXPECT_EQ(kept.Pixels(), reference) << threads << " threads";
    }
  }
}

}  // namespace
}  // namespace d3d::testing
