// Small scenes rendered by the device and compared with reference pictures: each light type,
// specular, fog modes, alpha test, colour key, blending, texture filters and mip maps, flat
// shading and palettized textures.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "render_harness.h"

namespace d3d::testing {
namespace {

// Draws small fixed scenes and checks the pictures. A scene function gets a harness whose scene
// has begun, sets the render states it depends on and draws; lit scenes mostly go through Lit,
// textured quads through TexturedQuad. The table pairs these functions with names, and the
// parameterised test runs each entry on a new harness, so states set by one scene don't reach the
// next, then compares the result with the PNG of that name. A last test needs no stored picture:
// it draws one scene on 32-bit and 16-bit targets and compares the two.
void Lit(IDirect3DDevice7* device, const D3DLIGHT7& light, D3DCOLOR ambient) {
  D3DLIGHT7 copy = light;
  device->SetLight(0, &copy);
  device->LightEnable(0, 1);
  device->SetRenderState(D3DRENDERSTATE_AMBIENT, ambient);
  D3DMATERIAL7 material = Material(1.0f, 0.8f, 0.5f);
  material.specular = {1, 1, 1, 1};
  material.power = 12;
  device->SetMaterial(&material);
}

void DirectionalScene(Harness& h) {
  D3DLIGHT7 light = LightOf(D3DLIGHT_DIRECTIONAL);
  // The direction is the way the light travels: right, down and into the screen. Its dot products
  // with the three normals below are about -1.7, -0.8 and -0.65, all negative, so all corners are
  // lit, the first most strongly.
  light.dvDirection = {0.5f, -0.5f, 1};
  Lit(h.device.Get(), light, 0x00202020);
  // A triangle whose vertex normals lean apart, so the lighting varies across it.
  std::vector<D3DVERTEX> v = {Vertex(-2, 2, 5, -0.7f, 0.7f, -1), Vertex(2, 1.5f, 5, 0.7f, 0.3f, -1),
                              Vertex(-1, -2, 5, -0.2f, -0.9f, -1)};
  Draw(h.device.Get(), v);
}

void PointScene(Harness& h) {
  D3DLIGHT7 light = LightOf(D3DLIGHT_POINT);
  light.dvPosition = {0.5f, 0.5f, 3.5f};
  // The light hangs 1.5 in front of the grid, so a range of 3.5 reaches a circle of radius
  // sqrt(3.5² - 1.5²), about 3.16, on it. The lower left corner of the view lies outside and gets
  // ambient light only, so the cut-off is part of the picture.
  light.dvRange = 3.5f;
  light.dvAttenuation0 = 0.2f;
  light.dvAttenuation1 = 0.3f;
  Lit(h.device.Get(), light, 0x00100010);
  // Lighting is worked out at the vertices, so the grid must be fine enough to show the falloff
  // between them; a single quad would only blend its four corners.
  auto grid = FacingGrid(12, -3, -3, 3, 3, 5);
  Draw(h.device.Get(), grid);
}

void SpotScene(Harness& h) {
  D3DLIGHT7 light = LightOf(D3DLIGHT_SPOT);
  light.dvPosition = {0, 0, 0};
  light.dvDirection = {0.1f, 0.05f, 1};
  // Theta and phi are full cone angles in radians. At depth 5 the inner cone has a radius of about
  // 0.63 and the outer about 1.83, while the grid's cells are 0.375 wide, so vertices fall inside
  // both. With ambient at zero, the grid is black beyond the outer cone.
  light.dvTheta = 0.25f;
  light.dvPhi = 0.7f;
  light.dvFalloff = 1;
  Lit(h.device.Get(), light, 0x00000000);
  auto grid = FacingGrid(16, -3, -3, 3, 3, 5);
  Draw(h.device.Get(), grid);
}

void SpecularScene(Harness& h) {
  D3DLIGHT7 light = LightOf(D3DLIGHT_POINT);
  light.dvPosition = {-1, 1, 2};
  Lit(h.device.Get(), light, 0x00101010);
  // Lit gives its material a specular colour in every scene that uses it, but highlights are added
  // only once this state is on, as it is off by default.
  h.device->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, 1);
  auto grid = FacingGrid(16, -3, -3, 3, 3, 5);
  Draw(h.device.Get(), grid);
}

void FogScene(Harness& h, DWORD mode) {
  D3DLIGHT7 light = LightOf(D3DLIGHT_DIRECTIONAL);
  light.dvDirection = {0, -1, 0.3f};
  Lit(h.device.Get(), light, 0x00404040);
  h.device->SetRenderState(D3DRENDERSTATE_FOGENABLE, 1);
  h.device->SetRenderState(D3DRENDERSTATE_FOGCOLOR, 0x00112233);
  h.device->SetRenderState(D3DRENDERSTATE_FOGVERTEXMODE, mode);
  // All three values are set whatever the mode: linear fog reads start and end, the exponential
  // modes read density. At depth 14 linear fog keeps (25 - 14) / 22 = 0.5 of the surface colour,
  // exp about 0.33 and exp2 about 0.29. Render states are DWORDs, so the floats are passed as
  // their bit patterns.
  float start = 3, end = 25, density = 0.08f;
  h.device->SetRenderState(D3DRENDERSTATE_FOGSTART, std::bit_cast<DWORD>(start));
  h.device->SetRenderState(D3DRENDERSTATE_FOGEND, std::bit_cast<DWORD>(end));
  h.device->SetRenderState(D3DRENDERSTATE_FOGDENSITY, std::bit_cast<DWORD>(density));
  // A finer strip: vertex fog needs vertices along the depth.
  std::vector<D3DVERTEX> strip;
  for (int i = 0; i < 24; ++i) {
    // The 24 pieces run from depth 1.5 to 39.9, starting before the linear fog does and going on
    // past its end at 25, so the picture holds clear, mixed and fully fogged floor.
    float z0 = 1.5f + i * 1.6f, z1 = z0 + 1.6f;
    std::vector<D3DVERTEX> part = Floor(-1, z0, z1, 3, 1);
    strip.insert(strip.end(), part.begin(), part.end());
  }
  Draw(h.device.Get(), strip);
}

win::ComPtr<MemorySurface> AlphaRampTexture() {
  return MakeTexture(16, 16, Argb32(), [](int x, int y) {
    // Sixteen columns in steps of 17 cover alpha exactly from 0 to 255.
    std::uint32_t alpha = static_cast<std::uint32_t>(x * 17);
    return alpha << 24 | (y < 8 ? 0xFF4020u : 0x20C040u);
  });
}

void TexturedQuad(Harness& h, ddraw::IDirectDrawSurface7* texture, float uvScale = 1) {
  // With lighting off and no colour in the vertices, the diffuse colour is white and the texture's
  // own colours show. The quad is 5 units wide in a view of about 5.77, so some of the clear
  // colour stays visible around it.
  h.device->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
  h.device->SetTexture(0, texture);
  // Off-centre, so that no pixel samples exactly on a texel boundary (where rounding decides).
  auto grid = FacingGrid(1, -2.45f, -2.4f, 2.55f, 2.6f, 5, uvScale);
  Draw(h.device.Get(), grid);
}

void AlphaTestScene(Harness& h) {
  auto texture = AlphaRampTexture();
  h.device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 1);
  h.device->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  // 136 is 8 * 17, the alpha of column 8 exactly: it passes because the comparison includes
  // equality, while column 7 with 119 is rejected. Changing the function to a strict one would
  // shift the edge by a column.
  h.device->SetRenderState(D3DRENDERSTATE_ALPHAREF, 136);
  TexturedQuad(h, texture.Get());
}

void ColorKeyScene(Harness& h) {
  auto texture = MakeTexture(8, 8, Rgb565(), [](int x, int y) { return ((x + y) % 3 == 0) ? 0u : 0xFFE0u; });
  // Both ends of the key range are 0, so only texels of raw value 0 are dropped, such as (0, 0)
  // and (1, 2); the others are yellow in 5-6-5.
  ddraw::DDCOLORKEY key{0, 0};
  texture->SetColorKey(ddraw::DDCKEY_SRCBLT, &key);
  h.device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 1);
  TexturedQuad(h, texture.Get());
}

void BlendScene(Harness& h) {
  h.device->SetRenderState(D3DRENDERSTATE_LIGHTING, 1);
  // No light is enabled, so the colour comes from white ambient times the material's ambient, and
  // the alpha from its diffuse. The three quads are drawn from far to near, at depths 8, 6 and 4,
  // so that none is hidden by the depth test and each blends with what lies behind it.
  h.device->SetRenderState(D3DRENDERSTATE_AMBIENT, 0xFFFFFFFF);
  D3DMATERIAL7 red = Material(1, 0, 0, 1);
  h.device->SetMaterial(&red);
  auto back = FacingGrid(1, -3, -1, 1, 3, 8);
  Draw(h.device.Get(), back);
  h.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  h.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  h.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // Over red this gives half of each: (0.5, 0.15, 0.5). The additive green quad that follows
  // raises it to (0.5, 0.65, 0.5) where all three overlap.
  D3DMATERIAL7 halfBlue = Material(0, 0.3f, 1, 0.5f);
  h.device->SetMaterial(&halfBlue);
  auto middle = FacingGrid(1, -2, -2, 2, 2, 6);
  Draw(h.device.Get(), middle);
  h.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  h.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  D3DMATERIAL7 green = Material(0, 0.5f, 0, 1);
  h.device->SetMaterial(&green);
  auto front = FacingGrid(1, -1, -3, 3, 1, 4);
  Draw(h.device.Get(), front);
}

win::ComPtr<MemorySurface> Checker8() {
  return MakeTexture(8, 8, Xrgb32(), [](int x, int y) { return ((x ^ y) & 1) ? 0xFFFFFFu : 0x3050A0u; });
}

void FilterScene(Harness& h, DWORD filter) {
  auto texture = Checker8();
  // One number serves both states because point and linear have the same values in the magnifying
  // and minifying enumerations. The 8 texels span about 55 pixels, so the quad is magnified.
  h.device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
  h.device->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
  TexturedQuad(h, texture.Get());
}

// Levels of distinct colours make the chosen level visible.
win::ComPtr<MemorySurface> MipChain() {
  const std::uint32_t colors[] = {0xE0E0E0, 0xE04040, 0x40E040, 0x4040E0, 0xE0E040, 0xE040E0, 0x40E0E0};
  win::ComPtr<MemorySurface> top;
  MemorySurface* above = nullptr;
  // Sizes 64, 32, 16, 8, 4, 2 and 1 make seven levels, one for each entry of colors; a larger
  // starting size would read past the array.
  for (int level = 0, size = 64; size >= 1; ++level, size /= 2) {
    auto surface = MakeTexture(size, size, Xrgb32(), ddraw::DDSCAPS_MIPMAP, [&](int x, int y) {
      // Division binds tighter than the mask, which clears any bit a halved channel passes down to
      // its neighbour: 0xE04040 becomes 0x702020. The squares are 4 texels wide, so levels of size
      // 4 and below are one solid, halved colour.
      return ((x / 4 + y / 4) & 1) ? colors[level] : colors[level] / 2 & 0x7F7F7F;
    });
    // Each level is attached to the one directly above it, not to the top, which forms the chain a
    // mip map is walked along.
    if (above) above->AddAttachedSurface(surface.Get());
    else top = surface;
    above = surface.Get();
    // The parent keeps its level alive through the attachment.
  }
  return top;
}

void MipScene(Harness& h, DWORD mip) {
  auto texture = MipChain();
  h.device->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
  h.device->SetTexture(0, texture.Get());
  h.device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
  h.device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
  // Only this filter differs between the three mip pictures. With none, the top level alone is
  // sampled; point picks one level and linear mixes two, which shows as bands or gradual changes
  // of colour down the floor.
  h.device->SetTextureStageState(0, D3DTSS_MIPFILTER, mip);
  auto floor = Floor(-1, 1.2f, 60, 4, 16);
  Draw(h.device.Get(), floor);
}

void FlatScene(Harness& h) {
  D3DLIGHT7 light = LightOf(D3DLIGHT_DIRECTIONAL);
  light.dvDirection = {0, 0, 1};
  Lit(h.device.Get(), light, 0);
  h.device->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_FLAT);
  // Flat shading takes a triangle's colour from its first vertex. The first triangle's leading
  // normal faces the light fully, the second's is tilted to a cosine of about 0.89, so they differ
  // slightly in brightness; the other normals would show as gradients if colours were
  // interpolated.
  std::vector<D3DVERTEX> v = {Vertex(-2, 2, 5, 0, 0, -1), Vertex(2, 1.5f, 5, 1, 0, -0.2f), Vertex(-1, -2, 5, 0, -1, -0.2f),
                              Vertex(2, 1.5f, 5, 0.5f, 0, -1), Vertex(2, -2, 5, 0, 0, -1), Vertex(-1, -2, 5, 0, 0, -1)};
  Draw(h.device.Get(), v);
}

void PaletteScene(Harness& h) {
  std::vector<ddraw::PALETTEENTRY> entries(256);
  for (int i = 0; i < 256; ++i)
    entries[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 3), 0};
  auto palette = win::ComPtr<MemoryPalette>::Attach(new MemoryPalette(entries, false));
  auto texture = MakeTexture(16, 16, MemorySurface::Palettized(), [](int x, int y) { return static_cast<std::uint32_t>(x * 16 + y); });
  texture->SetPalette(palette.Get());
  TexturedQuad(h, texture.Get());
}

// The name serves both as the test's suffix and as the PNG's file name, so it must be unique and
// keep to letters, digits and underscores, as GoogleTest requires.
struct GoldenScene {
  const char* name;
  void (*draw)(Harness&);
};

// Scenes that take a parameter are wrapped in lambdas without captures, which convert to the plain
// function pointer. A new entry needs its reference picture first, written by a run with
// ZZ_UPDATE_GOLDEN=1.
const GoldenScene kScenes[] = {
    {"light_directional", DirectionalScene},
    {"light_point", PointScene},
    {"light_spot", SpotScene},
    {"light_specular", SpecularScene},
    {"fog_linear", [](Harness& h) { FogScene(h, D3DFOG_LINEAR); }},
    {"fog_exp", [](Harness& h) { FogScene(h, D3DFOG_EXP); }},
    {"fog_exp2", [](Harness& h) { FogScene(h, D3DFOG_EXP2); }},
    {"alpha_test", AlphaTestScene},
    {"color_key", ColorKeyScene},
    {"blend", BlendScene},
    {"texture_point", [](Harness& h) { FilterScene(h, D3DTFG_POINT); }},
    {"texture_bilinear", [](Harness& h) { FilterScene(h, D3DTFG_LINEAR); }},
    {"mip_none", [](Harness& h) { MipScene(h, D3DTFP_NONE); }},
    {"mip_point", [](Harness& h) { MipScene(h, D3DTFP_POINT); }},
    {"mip_linear", [](Harness& h) { MipScene(h, D3DTFP_LINEAR); }},
    {"flat_shade", FlatScene},
    {"palette_texture", PaletteScene},
};

class GoldenTest : public ::testing::TestWithParam<GoldenScene> {};

TEST_P(GoldenTest, MatchesReferencePicture) {
  Harness h;
  h.Begin(0xFF303030);
  GetParam().draw(h);
  // The scene is ended before the target's pixels are read for the comparison.
  h.End();
  ExpectMatchesGolden(GetParam().name, h);
}

INSTANTIATE_TEST_SUITE_P(Scenes, GoldenTest, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

// 16-bit targets show the same picture, within their quantisation.
TEST(TargetFormats, SixteenBitTargetsMatchTheThirtyTwoBitPicture) {
  for (auto format : {Rgb565(), Rgb555()}) {
    // Both harnesses have the same size and default depth format, so only the colour format of the
    // target differs.
    Harness wide, narrow(64, 64, format);
    for (Harness* h : {&wide, &narrow}) {
      h->Begin(0xFF303030);
      SpecularScene(*h);
      h->End();
    }
    int worst = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        for (int shift : {0, 8, 16}) {
          // RgbAt has already widened the 16-bit channels to eight bits, so the two pictures can
          // be compared channel by channel.
          int a = (wide.RgbAt(x, y) >> shift) & 0xFF, b = (narrow.RgbAt(x, y) >> shift) & 0xFF;
          worst = std::max(worst, std::abs(a - b));
        }
    // Neighbouring five-bit levels are 8 or 9 apart once widened, for instance 132 and 140 for 16
    // and 17, so the bound allows about one step. The green mask in the message tells which of the
    // two formats failed.
    EXPECT_LE(worst, 8) << "green mask " << format.dwGBitMask;
  }
}

}  // namespace
}  // namespace d3d::testing
