// The fast paths against the reference: every instruction set of the pixel kernels and any
// number of render threads give the very same picture as the scalar path on one thread, byte for
// byte, on busy scenes (textures, blending, fog, alpha test, colour key).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>

#include "platform/d3d/span_kernels.h"
#include "render_harness.h"

namespace d3d::testing {
namespace {

std::vector<D3DVERTEX> RandomTriangles(int count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> xy(-4, 4), z(2, 30), uv(-1, 2), n(-1, 1);
  std::vector<D3DVERTEX> out;
  for (int i = 0; i < count * 3; ++i) out.push_back(Vertex(xy(random), xy(random), z(random), n(random), n(random), -1, uv(random), uv(random)));
  return out;
}

void BusyScene(Harness& h) {
  auto texture = MakeTexture(32, 32, Argb32(), [](int x, int y) {
    return static_cast<std::uint32_t>((x * 8) << 24 | (x * 8) << 16 | (y * 8) << 8 | 0x40);
  });
  D3DLIGHT7 light;
  light.dltType = D3DLIGHT_POINT;
  light.dcvDiffuse = {1, 1, 1, 1};
  light.dvPosition = {0, 0, 4};
  light.dvRange = 50;
  light.dvAttenuation0 = 1;
  h.device->SetLight(0, &light);
  h.device->LightEnable(0, 1);
  D3DMATERIAL7 material = Material(1, 1, 1, 0.6f);
  h.device->SetMaterial(&material);
  h.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  h.device->SetRenderState(D3DRENDERSTATE_FOGENABLE, 1);
  h.device->SetRenderState(D3DRENDERSTATE_FOGVERTEXMODE, D3DFOG_LINEAR);
  h.device->SetRenderState(D3DRENDERSTATE_FOGSTART, std::bit_cast<DWORD>(5.0f));
  h.device->SetRenderState(D3DRENDERSTATE_FOGEND, std::bit_cast<DWORD>(30.0f));
  h.device->SetTexture(0, texture.Get());
  h.device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
  h.device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
  // Enough vertices for the vertex stage to be shared out among the render threads; some of the
  // triangles lie outside the view, their vertices unlit.
  auto opaque = RandomTriangles(800, 1);
  Draw(h.device.Get(), opaque);
  h.device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 1);
  h.device->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  h.device->SetRenderState(D3DRENDERSTATE_ALPHAREF, 40);
  h.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  h.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  h.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // Blended over each other, in many chunks of the shared set-up: their order shows.
  auto blended = RandomTriangles(1500, 2);
  Draw(h.device.Get(), blended);
}

// The demo's stage set-up: texture times diffuse, alpha from the texture, a keyed sprite, fog.
void DemoStyleScene(Harness& h) {
  BusyScene(h);
  auto sprite = MakeTexture(16, 16, MemorySurface::Rgb(16, 0x7C00, 0x03E0, 0x001F, 0x8000), [](int x, int y) {
    return ((x * y) % 5 == 0) ? 0u : 0x8000u | static_cast<std::uint32_t>(x << 10 | y << 5 | (x ^ y));
  });
  ddraw::DDCOLORKEY key{0, 0};
  sprite->SetColorKey(ddraw::DDCKEY_SRCBLT, &key);
  h.device->SetTexture(0, sprite.Get());
  h.device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 1);
  h.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
  h.device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  auto sprites = RandomTriangles(60, 3);
  Draw(h.device.Get(), sprites);
  // As the demo draws: blending on, one by zero; specular; then without depth writes, and
  // without the depth test.
  h.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  h.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  h.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO);
  h.device->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, 1);
  D3DMATERIAL7 shiny = Material(1, 1, 1, 1);
  shiny.specular = {0.8f, 0.6f, 0.4f, 1};
  shiny.power = 4;
  h.device->SetMaterial(&shiny);
  auto lit = RandomTriangles(40, 4);
  Draw(h.device.Get(), lit);
  h.device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 0);
  auto unwritten = RandomTriangles(30, 5);
  Draw(h.device.Get(), unwritten);
  h.device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  h.device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 0);
  h.device->SetRenderState(D3DRENDERSTATE_FOGENABLE, 0);
  auto untested = RandomTriangles(20, 6);
  Draw(h.device.Get(), untested);
  // A sprite on the very plane of a card drawn whole before it: less-or-equal lets it through.
  h.device->SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
  h.device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 1);
  h.device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 0);
  D3DMATERIAL7 glow = Material(0, 0, 0, 1);
  glow.emissive = {0.9f, 0.8f, 0.7f, 1};
  h.device->SetMaterial(&glow);
  auto card = FacingGrid(1, -1.2f, -1.0f, -0.2f, 0.0f, 3.0f);
  Draw(h.device.Get(), card);
  h.device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 1);
  auto onCard = FacingGrid(1, -1.2f, -1.0f, -0.2f, 0.0f, 3.0f, 2);
  Draw(h.device.Get(), onCard);
}

// On a 16-bit depth buffer the fast sets draw the demo's draws in one fused pass; on a 24-bit one
// stage by stage.
class SimdLevels : public ::testing::TestWithParam<int> {};

TEST_P(SimdLevels, EveryInstructionSetGivesTheScalarPicture) {
  const ddraw::DDPIXELFORMAT depth =
      GetParam() == 16 ? MemorySurface::Depth(16, 0xFFFF) : MemorySurface::Depth(32, 0x00FFFFFF);
  std::vector<std::uint8_t> reference;
  for (SimdLevel level : {SimdLevel::kScalar, SimdLevel::kSse2, SimdLevel::kAvx2, SimdLevel::kAvx512}) {
    if (ResolveSimdLevel(level) != level) continue;  // not on this processor
    Harness h(101, 77, Xrgb32(), 1, depth, level);
    h.Begin(0xFF203040);
    DemoStyleScene(h);
    h.End();
    if (level == SimdLevel::kScalar) reference = h.Rgb();
    else EXPECT_EQ(h.Rgb(), reference) << "level " << static_cast<int>(level);
  }
}

INSTANTIATE_TEST_SUITE_P(DepthBits, SimdLevels, ::testing::Values(16, 24));

// The target spans several tiles, the last row and column of them cut short.
TEST(RenderThreads, EveryThreadCountGivesTheSamePicture) {
  std::vector<std::uint8_t> reference;
  for (int threads : {1, 2, 3, 4}) {
    Harness h(297, 143, Xrgb32(), threads);
    h.Begin(0xFF203040);
    BusyScene(h);
    h.End();
    if (threads == 1) reference = h.Rgb();
    else EXPECT_EQ(h.Rgb(), reference) << threads << " threads";
  }
}

// Additive drawing of a mesh of small triangles: any pixel drawn twice would show twice the colour.
// The larger targets put edges, and triangles, across the borders of their tiles as well: strips
// of rows, and on the widest, columns.
class SharedEdges : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(SharedEdges, AMeshThroughTheDeviceDrawsEveryPixelOnce) {
  const auto [width, height] = GetParam();
  Harness h(width, height, Xrgb32(), 2);
  h.Begin(0xFF000000);
  h.device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  h.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  h.device->SetRenderState(D3DRENDERSTATE_LIGHTING, 1);
  h.device->SetRenderState(D3DRENDERSTATE_AMBIENT, 0);
  D3DMATERIAL7 glow;
  glow.emissive = {0, 0, 16.0f / 255.0f, 1};
  glow.diffuse = {0, 0, 0, 1};
  h.device->SetMaterial(&glow);
  h.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  h.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  h.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  // A bumpy grid bigger than the view: seen in perspective, every edge is shared at odd slopes.
  // Stretched sideways to cover wide views.
  const float stretch = std::max(1.0f, static_cast<float>(width) / static_cast<float>(height) / 1.7f);
  std::vector<D3DVERTEX> grid = FacingGrid(23, -6 * stretch, -6, 6 * stretch, 6, 5);
  std::mt19937 random(3);
  // Small enough that no triangle folds over its neighbour in perspective.
  std::uniform_real_distribution<float> bump(-0.15f, 0.15f);
  std::vector<float> depth(24 * 24);
  for (float& d : depth) d = bump(random);
  for (D3DVERTEX& v : grid) {
    int i = static_cast<int>(std::lround((v.x / stretch + 6) / 12 * 23)), j = static_cast<int>(std::lround((v.y + 6) / 12 * 23));
    v.z += depth[j * 24 + i];
  }
  Draw(h.device.Get(), grid);
  h.End();
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (h.RgbAt(x, y) != 16u && wrong++ < 20) ADD_FAILURE() << x << "," << y << ": " << h.RgbAt(x, y);
    }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, SharedEdges, ::testing::Values(std::pair{64, 64}, std::pair{256, 150}, std::pair{1100, 48}));

}  // namespace
}  // namespace d3d::testing
