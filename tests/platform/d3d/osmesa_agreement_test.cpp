// The same small scenes drawn by our device and by OSMesa's fixed-function GL, compared pixel by
// pixel within a tolerance stated per scene. Where the two pipelines' conventions differ and GL
// cannot be set up to follow ours, the feature is left out of the scenes; the reasons are given
// below and in osmesa_renderer.h. On a disagreement both pictures are written beside the build
// (also on request with ZZ_WRITE_AGREEMENT_PICTURES=1) so that a person can look at them.
//
// What is left out, and why:
// - Colour gradients across triangles that recede in depth: the device interpolates vertex colours
//   and the fog factor linearly on the screen (its Gouraud shading), GL interpolates
//   them perspective-correctly. Lit gradients are drawn on triangles of one depth, and the fogged
//   floor is cut into short strips.
// - A spot light's soft edge: D3D interpolates between an inner and an outer cone with a falloff
//   power, GL raises the cosine to a power inside one cut-off. Only the hard cone (theta = phi,
//   GL exponent 0) means the same in both.
// - A light's range: GL lights have none. Scenes keep every vertex within range.
// - Exponential fog: D3D's vertex fog interpolates the per-vertex fog factor, GL evaluates the
//   exponential per pixel from the interpolated distance; only linear fog interpolates the same.
// - Blending, colour keys and mip maps: covered by the device's own reference pictures; the GL
//   texture environment has no colour key, and GL chooses mip levels by its own footprint rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "agreement_scene.h"
#include "osmesa_renderer.h"
#include "platform/d3d/vertex_stage.h"
#include "platform/gdi/png.h"

namespace d3d::testing {
namespace {

constexpr int kSize = 96;

D3DMATRIX Translation(float x, float y, float z) {
  D3DMATRIX m = Identity();
  m._41 = x, m._42 = y, m._43 = z;
  return m;
}

D3DMATRIX RotationY(float angle) {
  D3DMATRIX m = Identity();
  m._11 = m._33 = std::cos(angle);
  m._13 = -std::sin(angle);
  m._31 = std::sin(angle);
  return m;
}

D3DVECTOR TransformPoint(const D3DVECTOR& p, const D3DMATRIX& m) {
  return {p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41, p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
          p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43};
}

D3DMATERIAL7 Emissive(float r, float g, float b) {
  D3DMATERIAL7 m;
  m.emissive = {r, g, b, 1};
  m.diffuse = {0, 0, 0, 1};
  return m;
}

D3DMATERIAL7 Lit(float r, float g, float b) {
  D3DMATERIAL7 m = Material(r, g, b);
  m.specular = {1, 1, 1, 1};
  m.power = 12;
  return m;
}

AgreementScene PerspectiveScene() {
  AgreementScene s;
  s.view = Identity();
  s.projection = Perspective(1.0471976f, 1, 1, 100);
  return s;
}

// Pixel coordinates straight through: vertices can sit exactly on pixel centres.
AgreementScene PixelScene() {
  AgreementScene s;
  s.view = Identity();
  s.projection = PixelProjection(kSize, kSize);
  return s;
}

SceneDraw DrawOf(std::vector<D3DVERTEX> vertices, const D3DMATERIAL7& material, const D3DMATRIX& world = Identity()) {
  return {world, material, std::move(vertices)};
}

// A triangle whose vertex normals lean apart, so the lighting varies across it.
AgreementScene DirectionalLight() {
  AgreementScene s = PerspectiveScene();
  D3DLIGHT7 light = LightOf(D3DLIGHT_DIRECTIONAL);
  light.dvDirection = {0.5f, -0.5f, 1};
  s.lights = {light};
  s.ambient = 0x00202020;
  s.draws = {DrawOf({Vertex(-2, 2, 5, -0.7f, 0.7f, -1), Vertex(2, 1.5f, 5, 0.7f, 0.3f, -1),
                     Vertex(-1, -2, 5, -0.2f, -0.9f, -1)},
                    Lit(1, 0.8f, 0.5f))};
  return s;
}

// Seen through a turned and moved camera, so that the light's position and the normals go through
// the view transform on both sides; the light's own ambient part is attenuated with the rest.
AgreementScene PointLight() {
  AgreementScene s = PerspectiveScene();
  s.view = MultiplyMatrices(RotationY(0.35f), Translation(0.4f, -0.2f, 1.0f));
  D3DMATRIX inverseView = MultiplyMatrices(Translation(-0.4f, 0.2f, -1.0f), RotationY(-0.35f));
  D3DLIGHT7 light = LightOf(D3DLIGHT_POINT);
  light.dvPosition = TransformPoint({0.5f, 0.5f, 3.5f}, inverseView);
  light.dcvAmbient = {0.3f, 0.1f, 0.2f, 1};
  light.dvAttenuation0 = 0.2f;
  light.dvAttenuation1 = 0.3f;
  light.dvAttenuation2 = 0.05f;
  s.lights = {light};
  s.ambient = 0x00100010;
  s.draws = {DrawOf(FacingGrid(12, -3, -3, 3, 3, 5), Lit(1, 0.8f, 0.5f), inverseView)};
  return s;
}

AgreementScene SpotLight() {
  AgreementScene s = PerspectiveScene();
  D3DLIGHT7 light = LightOf(D3DLIGHT_SPOT);
  light.dvDirection = {0.1f, 0.05f, 1};
  light.dvTheta = light.dvPhi = 0.7f;  // a hard cone: see the top of the file
  s.lights = {light};
  s.draws = {DrawOf(FacingGrid(16, -3, -3, 3, 3, 5), Lit(1, 0.8f, 0.5f))};
  return s;
}

AgreementScene Specular() {
  AgreementScene s = PerspectiveScene();
  D3DLIGHT7 light = LightOf(D3DLIGHT_POINT);
  light.dvPosition = {-1, 1, 2};
  s.lights = {light};
  s.ambient = 0x00101010;
  s.specular = true;
  s.draws = {DrawOf(FacingGrid(16, -3, -3, 3, 3, 5), Lit(0.6f, 0.5f, 0.8f))};
  return s;
}

// A floor that recedes into the fog, cut into short strips: vertex fog needs vertices along the depth.
AgreementScene LinearFog() {
  AgreementScene s = PerspectiveScene();
  D3DLIGHT7 light = LightOf(D3DLIGHT_DIRECTIONAL);
  light.dvDirection = {0, -1, 0.3f};
  s.lights = {light};
  s.ambient = 0x00404040;
  s.fog = true;
  s.fogColor = 0x00112233;
  s.fogStart = 3;
  s.fogEnd = 25;
  std::vector<D3DVERTEX> strip;
  for (int i = 0; i < 24; ++i) {
    float z0 = 1.5f + static_cast<float>(i) * 1.6f;
    std::vector<D3DVERTEX> part = Floor(-1, z0, z0 + 1.6f, 3, 1);
    strip.insert(strip.end(), part.begin(), part.end());
  }
  s.draws = {DrawOf(strip, Lit(1, 0.8f, 0.5f))};
  return s;
}

SceneTexture ColorfulTexture(TextureFilter filter) {
  SceneTexture t{8, 8, {}, filter};
  for (std::uint32_t y = 0; y < 8; ++y)
    for (std::uint32_t x = 0; x < 8; ++x)
      t.texels.push_back(0xFF000000u | (x * 32 + 16) << 16 | (y * 32 + 16) << 8 | (((x ^ y) & 1) ? 220u : 40u));
  return t;
}

// A quad leaning back, so that texture coordinates need the perspective correction, modulated by
// a lit colour. Every vertex has the same normal under a directional light, so the colour is the
// same everywhere and the two ways of interpolating colours (see the top of the file) cannot part.
AgreementScene TexturedQuad(TextureFilter filter) {
  AgreementScene s = PerspectiveScene();
  D3DLIGHT7 light = LightOf(D3DLIGHT_DIRECTIONAL);
  light.dvDirection = {0.2f, -0.5f, 1};
  s.lights = {light};
  s.ambient = 0x00303030;
  s.texture = ColorfulTexture(filter);
  // Off-centre: centred, the middle column of pixels would sample exactly on a texel boundary.
  auto at = [](float x, float y, float z, float u, float v) { return Vertex(x, y, z, 0, 0.768f, -0.64f, u, v); };
  D3DVERTEX farLeft = at(-2.15f, 2.05f, 8, 0, 0), farRight = at(2.25f, 2.05f, 8, 2, 0);
  D3DVERTEX nearRight = at(2.25f, -1.95f, 3.2f, 2, 2), nearLeft = at(-2.15f, -1.95f, 3.2f, 0, 2);
  s.draws = {DrawOf({farLeft, farRight, nearRight, farLeft, nearRight, nearLeft}, Lit(1, 0.85f, 0.6f))};
  return s;
}

// Alpha rises by 17 per texel column, so the reference 128 lies between two columns (119 and
// 136) and no texel sits on the threshold, where 8-bit and float compares could round apart.
AgreementScene AlphaTestedSprite() {
  AgreementScene s = PerspectiveScene();
  s.lighting = false;
  s.alphaTest = true;
  s.alphaFunc = D3DCMP_GREATEREQUAL;
  s.alphaRef = 128;
  SceneTexture t{16, 16, {}, TextureFilter::kPoint};
  for (std::uint32_t y = 0; y < 16; ++y)
    for (std::uint32_t x = 0; x < 16; ++x) t.texels.push_back((x * 17) << 24 | (y < 8 ? 0xFF4020u : 0x20C040u));
  s.texture = t;
  // Off-centre, so that no pixel samples exactly on a texel boundary.
  s.draws = {DrawOf(FacingGrid(1, -2.45f, -2.4f, 2.55f, 2.6f, 5), Material(1, 1, 1))};
  return s;
}

// Two triangles wound clockwise on the screen (red, green) and two counter-clockwise (blue, yellow).
AgreementScene Culling(DWORD cull) {
  AgreementScene s = PixelScene();
  s.cull = cull;
  s.draws = {DrawOf({Vertex(8, 8, 0.5f), Vertex(44, 10, 0.5f), Vertex(10, 42, 0.5f)}, Emissive(1, 0, 0)),
             DrawOf({Vertex(52, 54, 0.5f), Vertex(88, 60, 0.5f), Vertex(60, 90, 0.5f)}, Emissive(0, 1, 0)),
             DrawOf({Vertex(52, 8, 0.5f), Vertex(60, 40, 0.5f), Vertex(88, 12, 0.5f)}, Emissive(0, 0, 1)),
             DrawOf({Vertex(8, 52, 0.5f), Vertex(14, 88, 0.5f), Vertex(42, 56, 0.5f)}, Emissive(1, 1, 0))};
  return s;
}

// A fan of twelve triangles around a centre, every corner on a pixel centre, so that many pixel
// centres lie exactly on shared edges of every slope: the fill rule alone decides who owns them.
AgreementScene SharedEdges() {
  AgreementScene s = PixelScene();
  const float ring[][2] = {{90, 48}, {90, 80}, {70, 90}, {48, 92}, {20, 90}, {6, 70},
                           {6, 48},  {8, 20},  {30, 6},  {48, 4},  {75, 8},  {90, 25}};
  for (int i = 0; i < 12; ++i) {
    const float* a = ring[i];
    const float* b = ring[(i + 1) % 12];
    float level = static_cast<float>(i) / 11.0f;
    // Colours of whole steps of 1/255 apart, so that both sides round them alike.
    D3DMATERIAL7 m = Emissive(i % 2 ? 1.0f : 0.2f, level, i % 3 == 0 ? 1.0f : 0.4f);
    s.draws.push_back(DrawOf({Vertex(48, 48, 0.5f), Vertex(a[0], a[1], 0.5f), Vertex(b[0], b[1], 0.5f)}, m));
  }
  return s;
}

// Two triangles leaning opposite ways cut through each other; a third in front, drawn first, hides
// part of both, so the later draws must fail the depth test there.
AgreementScene OverlappingDepth() {
  AgreementScene s = PerspectiveScene();
  s.draws = {DrawOf({Vertex(-1, 0.5f, 3), Vertex(1.5f, 0, 3), Vertex(-0.5f, -1.5f, 3)}, Emissive(0.2f, 0.4f, 1)),
             DrawOf({Vertex(-3, 2, 4), Vertex(3, 2, 8), Vertex(0, -3, 6)}, Emissive(1, 0.2f, 0.2f)),
             DrawOf({Vertex(-3, 1.5f, 8.45f), Vertex(3, 1.5f, 4.45f), Vertex(0, -2.5f, 5.25f)}, Emissive(0.2f, 1, 0.2f))};
  return s;
}

// How far the two pictures may differ. Most of what differs comes from one precision choice:
// the device snaps vertices to 1/16 pixel before it sets up edges and attribute planes, GL's
// rasterizer to 1/256. That moves an edge, and the texture and colours with it, by up to 1/32
// pixel in x and y. (With the device set to 1/256 for a trial, the point-sampled quad agreed
// exactly and the others lost nearly all of their edge differences.)
// - Edge pixels, whose centre lies within a pixel of an outline: a centre that falls between the
//   two snapped edges is covered on one side only. That is a few percent of a two-pixel-wide band
//   at most: 5% allowed.
// - Interior pixels: wherever the colour changes smoothly the shift shows as a level or two;
//   where a point-sampled texture jumps from one texel to the next, a pixel whose sample lies
//   within 1/32 pixel of the texel boundary can take the neighbour texel.
struct Tolerance {
  int channel;           // the largest difference of one 8-bit channel that still counts as agreement
  int edgePercent;       // share of the outline band's pixels allowed to differ by more
  int interiorPermille;  // share of the picture's other pixels allowed to differ by more
};

struct AgreementCase {
  const char* name;
  AgreementScene (*build)();
  Tolerance tolerance;
};

const AgreementCase kCases[] = {
    // The device lights in float and packs 8-bit colours per pixel; GL (dithering off) keeps float
    // colours until it stores the pixel. Either may round a channel the other way: 2 levels.
    {"directional_light", DirectionalLight, {2, 5, 0}},
    {"point_light", PointLight, {2, 5, 0}},
    {"spot_light", SpotLight, {2, 5, 0}},
    {"specular", Specular, {2, 5, 0}},
    // Screen-linear against perspective-correct fog (see the top of the file): across one
    // 1.6-unit strip of the floor that moves the fog by up to 4 levels.
    {"linear_fog", LinearFog, {4, 5, 0}},
    // Texels 3 to 10 pixels wide: under 2% of the quad's pixels lie within 1/32 pixel of a texel
    // boundary even in the worst case; 0.5% of the picture allowed to show the neighbour texel.
    // Modulation rounds once more on each side: 2 levels.
    {"texture_point", [] { return TexturedQuad(TextureFilter::kPoint); }, {2, 5, 5}},
    // Bilinear weights follow the sample position: the 1/32-pixel shift across texels of up to
    // 180 levels of contrast, plus each side's rounding of the weights and of the modulation, is
    // worth 4 levels.
    {"texture_bilinear", [] { return TexturedQuad(TextureFilter::kBilinear); }, {4, 5, 0}},
    // The sprite's texel boundaries lie at least 0.04 pixel from any pixel centre; the
    // allowance of the point-sampled quad covers the closest of them all the same.
    {"alpha_test", AlphaTestedSprite, {0, 5, 5}},
    // Every corner on a pixel centre: both sides snap exactly, nothing may differ.
    {"cull_none", [] { return Culling(D3DCULL_NONE); }, {0, 0, 0}},
    {"cull_clockwise", [] { return Culling(D3DCULL_CW); }, {0, 0, 0}},
    {"cull_counterclockwise", [] { return Culling(D3DCULL_CCW); }, {0, 0, 0}},
    // Flat emissive colours of whole 8-bit steps. Where the two triangles cut through each other
    // both depths can round to the same 16-bit value and either side may win: a pixel per row of
    // the cut, well under 0.5% of the picture.
    {"overlapping_depth", OverlappingDepth, {0, 5, 5}},
};

struct Disagreement {
  int band = 0;                // pixels in the outline band
  int edge = 0, interior = 0;  // pixels beyond the channel tolerance
  int worstInterior = 0;       // the largest channel difference away from the outlines
};

Disagreement Compare(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& theirs,
                     const std::vector<bool>& band, int channelTolerance) {
  Disagreement d;
  for (std::size_t pixel = 0; pixel < band.size(); ++pixel) {
    int difference = 0;
    for (std::size_t c = 0; c < 3; ++c)
      difference = std::max(difference, std::abs(int{ours[pixel * 3 + c]} - int{theirs[pixel * 3 + c]}));
    d.band += band[pixel];
    if (!band[pixel]) d.worstInterior = std::max(d.worstInterior, difference);
    if (difference <= channelTolerance) continue;
    if (band[pixel]) ++d.edge;
    else ++d.interior;
  }
  return d;
}

// Pixels that show something other than the clear colour: a scene that draws nothing would
// agree with anything.
int DrawnPixels(const std::vector<std::uint8_t>& rgb, D3DCOLOR clear) {
  int drawn = 0;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    std::uint32_t c = std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2];
    drawn += c != (clear & 0xFFFFFF);
  }
  return drawn;
}

bool PicturesWanted() {
  const char* wanted = std::getenv("ZZ_WRITE_AGREEMENT_PICTURES");
  return wanted && std::string(wanted) == "1";
}

std::string WritePictures(const std::string& name, const std::vector<std::uint8_t>& ours,
                          const std::vector<std::uint8_t>& theirs) {
  std::filesystem::path folder = std::filesystem::path(ZZ_BUILD_DIR) / "osmesa_agreement";
  std::filesystem::create_directories(folder);
  gdi::WritePng((folder / (name + ".device.png")).string(), kSize, kSize, gdi::PngFormat::Rgb, ours);
  gdi::WritePng((folder / (name + ".osmesa.png")).string(), kSize, kSize, gdi::PngFormat::Rgb, theirs);
  return (folder / (name + ".{device,osmesa}.png")).string();
}

class OsMesaAgreement : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(OsMesaAgreement, PicturesAgreeWithinTheirTolerance) {
  const AgreementCase& c = GetParam();
  AgreementScene scene = c.build();
  Harness harness(kSize, kSize);
  DrawWithDevice(scene, harness);
  std::vector<std::uint8_t> ours = harness.Rgb();
  std::vector<std::uint8_t> theirs = RenderWithOsMesa(scene, kSize, kSize);
  ASSERT_GT(DrawnPixels(ours, scene.clear), kSize * kSize / 20) << "the scene draws (almost) nothing";
  Disagreement d = Compare(ours, theirs, OutlineBand(scene, kSize, kSize, 1.0f), c.tolerance.channel);
  int others = kSize * kSize - d.band;
  bool agree = d.edge * 100 <= c.tolerance.edgePercent * d.band &&
               d.interior * 1000 <= c.tolerance.interiorPermille * others;
  std::string report = std::to_string(d.edge) + " of " + std::to_string(d.band) + " edge pixels and " +
                       std::to_string(d.interior) + " interior pixels differ by more than " +
                       std::to_string(c.tolerance.channel) + " (worst inside " + std::to_string(d.worstInterior) + ")";
  if (!agree || PicturesWanted()) report += "; pictures " + WritePictures(c.name, ours, theirs);
  if (PicturesWanted()) std::cout << c.name << ": " << report << "\n";
  EXPECT_LE(d.edge * 100, c.tolerance.edgePercent * d.band) << report;
  EXPECT_LE(d.interior * 1000, c.tolerance.interiorPermille * others) << report;
}

INSTANTIATE_TEST_SUITE_P(Scenes, OsMesaAgreement, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::uint32_t PixelAt(const std::vector<std::uint8_t>& rgb, int x, int y) {
  std::size_t i = static_cast<std::size_t>(y * kSize + x) * 3;
  return std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2];
}

std::uint32_t EmissiveRgb(const D3DMATERIAL7& m) {
  auto channel = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
  return channel(m.emissive.r) << 16 | channel(m.emissive.g) << 8 | channel(m.emissive.b);
}

// For a scene drawn with PixelProjection (view coordinates are pixel coordinates): the pixel
// centres that lie exactly on a horizontal edge, and for those strictly inside an edge the colours
// of the triangles below and above it. Where an edge ends, other edges meet and decide.
struct HorizontalEdges {
  std::vector<bool> onEdge = std::vector<bool>(static_cast<std::size_t>(kSize) * kSize, false);
  std::vector<std::optional<std::uint32_t>> below = std::vector<std::optional<std::uint32_t>>(onEdge.size());
  std::vector<std::optional<std::uint32_t>> above = below;
};

void AddHorizontalEdge(const D3DVERTEX& a, const D3DVERTEX& b, const D3DVERTEX& third, std::uint32_t color,
                       HorizontalEdges& edges) {
  if (a.y != b.y || a.y != std::floor(a.y)) return;
  int y = static_cast<int>(a.y), left = static_cast<int>(std::min(a.x, b.x)), right = static_cast<int>(std::max(a.x, b.x));
  for (int x = left; x <= right; ++x) {
    std::size_t i = static_cast<std::size_t>(y * kSize + x);
    edges.onEdge[i] = true;
    if (x == left || x == right) continue;
    (third.y > a.y ? edges.below : edges.above)[i] = color;
  }
}

HorizontalEdges FindHorizontalEdges(const AgreementScene& scene) {
  HorizontalEdges edges;
  for (const SceneDraw& draw : scene.draws)
    for (std::size_t t = 0; t + 2 < draw.vertices.size(); t += 3)
      for (std::size_t k = 0; k < 3; ++k)
        AddHorizontalEdge(draw.vertices[t + k], draw.vertices[t + (k + 1) % 3], draw.vertices[t + (k + 2) % 3],
                          EmissiveRgb(draw.material), edges);
  return edges;
}

// Both fill rules give a pixel centre on a sloped or vertical shared edge to the triangle right
// of it, so such edges agree pixel for pixel. On a horizontal edge they differ: the device's
// top-left rule gives the pixel to the triangle below (whose top edge it is); GL, whose window
// origin is the bottom-left corner, gives it to the triangle above. Everything else must agree
// exactly: every corner sits on a pixel centre, so sub-pixel snapping moves no edge on either side.
TEST(OsMesaFillRule, SharedEdgesAgreeExceptThatHorizontalOnesGoToTheTriangleBelow) {
  AgreementScene scene = SharedEdges();
  Harness harness(kSize, kSize);
  DrawWithDevice(scene, harness);
  std::vector<std::uint8_t> ours = harness.Rgb();
  std::vector<std::uint8_t> theirs = RenderWithOsMesa(scene, kSize, kSize);
  HorizontalEdges edges = FindHorizontalEdges(scene);
  int elsewhere = 0, checked = 0, ruleBroken = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      std::size_t i = static_cast<std::size_t>(y * kSize + x);
      if (!edges.onEdge[i]) elsewhere += PixelAt(ours, x, y) != PixelAt(theirs, x, y);
      if (!edges.below[i] || !edges.above[i]) continue;
      ++checked;
      ruleBroken += PixelAt(ours, x, y) != *edges.below[i] || PixelAt(theirs, x, y) != *edges.above[i];
    }
  bool agree = elsewhere == 0 && ruleBroken == 0;
  std::string where = agree && !PicturesWanted() ? "" : "; pictures " + WritePictures("shared_edges", ours, theirs);
  EXPECT_EQ(elsewhere, 0) << "pixels off horizontal edges that differ" << where;
  EXPECT_GT(checked, 0) << "the scene has no pixel centre inside a shared horizontal edge";
  EXPECT_EQ(ruleBroken, 0) << "pixels on shared horizontal edges not owned as the two fill rules say" << where;
}

// GL is only asked what it can answer the device's way; a light or material it would draw
// differently is refused instead of compared.
TEST(OsMesaRenderer, RefusesWhatGlCannotDrawTheDevicesWay) {
  struct Spoiler {
    const char* what;
    void (*spoil)(AgreementScene&);
  };
  const Spoiler spoilers[] = {
      {"a spot light with a soft edge",
       [](AgreementScene& s) { s.lights[0].dltType = D3DLIGHT_SPOT, s.lights[0].dvTheta = 0.3f, s.lights[0].dvPhi = 0.7f; }},
      {"vertices beyond the light's range", [](AgreementScene& s) { s.lights[0].dvRange = 2; }},
      {"a point light without attenuation factors", [](AgreementScene& s) { s.lights[0].dvAttenuation0 = 0, s.lights[0].dvAttenuation1 = 0, s.lights[0].dvAttenuation2 = 0; }},
      {"a specular power above GL's 128", [](AgreementScene& s) { s.draws[0].material.power = 200; }},
  };
  EXPECT_NO_THROW(RenderWithOsMesa(PointLight(), 16, 16));
  for (const Spoiler& spoiler : spoilers) {
    AgreementScene scene = PointLight();
    spoiler.spoil(scene);
    EXPECT_THROW(RenderWithOsMesa(scene, 16, 16), std::invalid_argument) << spoiler.what;
  }
}

}  // namespace
}  // namespace d3d::testing
