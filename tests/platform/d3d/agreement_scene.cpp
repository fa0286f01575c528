// Drawing an agreement scene with our device, and its outline band (see agreement_scene.h).
#include "agreement_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>

#include "platform/d3d/vertex_stage.h"

namespace d3d::testing {
namespace {

// Writes each state the scene describes, the switched-off ones too, so that values from an earlier
// scene on the same device do not carry over.
void ApplyRenderStates(const AgreementScene& s, IDirect3DDevice7* device) {
  device->SetRenderState(D3DRENDERSTATE_LIGHTING, s.lighting);
  device->SetRenderState(D3DRENDERSTATE_AMBIENT, s.ambient);
  device->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, s.specular);
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, s.cull);
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, s.depthTest ? D3DZB_TRUE : D3DZB_FALSE);
  device->SetRenderState(D3DRENDERSTATE_FOGENABLE, s.fog);
  device->SetRenderState(D3DRENDERSTATE_FOGVERTEXMODE, D3DFOG_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_FOGCOLOR, s.fogColor);
  // SetRenderState takes a DWORD, and the fog distances travel as the float's bit pattern: 1.0f
  // goes in as 0x3F800000, where a plain conversion would pass 1.
  device->SetRenderState(D3DRENDERSTATE_FOGSTART, std::bit_cast<DWORD>(s.fogStart));
  device->SetRenderState(D3DRENDERSTATE_FOGEND, std::bit_cast<DWORD>(s.fogEnd));
  device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, s.alphaTest);
  device->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, s.alphaFunc);
  device->SetRenderState(D3DRENDERSTATE_ALPHAREF, s.alphaRef);
}

void ApplyLights(const AgreementScene& s, IDirect3DDevice7* device) {
  for (std::size_t i = 0; i < s.lights.size(); ++i) {
    D3DLIGHT7 light = s.lights[i];
    device->SetLight(static_cast<DWORD>(i), &light);
    device->LightEnable(static_cast<DWORD>(i), 1);
  }
}

// Builds the stage 0 texture from the row-by-row texels and selects it. The caller keeps the
// returned reference for as long as it draws.
win::ComPtr<MemorySurface> SetSceneTexture(const SceneTexture& t, IDirect3DDevice7* device) {
  auto surface = MakeTexture(t.width, t.height, Argb32(),
                             [&](int x, int y) { return t.texels[static_cast<std::size_t>(y * t.width + x)]; });
  device->SetTexture(0, surface.Get());
  // Magnification and minification have separate enumerations in Direct3D 7, so one filter choice
  // is translated twice.
  DWORD mag = t.filter == TextureFilter::kPoint ? D3DTFG_POINT : D3DTFG_LINEAR;
  DWORD min = t.filter == TextureFilter::kPoint ? D3DTFN_POINT : D3DTFN_LINEAR;
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, mag);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, min);
  return surface;
}

struct ScreenPoint {
  float x = 0, y = 0;
  bool valid = false;  // false behind the eye, where a screen position means nothing
};

// The device's viewport mapping: pixel centres at integer coordinates, rows top-down.
ScreenPoint Project(const D3DMATRIX& m, const D3DVERTEX& v, int width, int height) {
  // Row vector times matrix, with w taken as 1 for the input. The z column is skipped because only
  // the screen position is wanted.
  float x = v.x * m._11 + v.y * m._21 + v.z * m._31 + m._41;
  float y = v.x * m._12 + v.y * m._22 + v.z * m._32 + m._42;
  float w = v.x * m._14 + v.y * m._24 + v.z * m._34 + m._44;
  // Written as a negation so that a NaN w is turned away too, along with zero and negative ones.
  if (!(w > 0)) return {};
  return {(1 + x / w) * 0.5f * static_cast<float>(width), (1 - y / w) * 0.5f * static_cast<float>(height), true};
}

// Distance to the nearest point of the segment, not of the endless line: t is clamped to the ends.
// From (0, 0) to (10, 0), the point (13, 4) gets t = 1.3, clamped to 1, and distance 5. A segment
// of no length counts as the point a.
float DistanceToSegment(float px, float py, const ScreenPoint& a, const ScreenPoint& b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float lengthSquared = dx * dx + dy * dy;
  float t = lengthSquared > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

void MarkSegment(const ScreenPoint& a, const ScreenPoint& b, int width, int height, float distance,
                 std::vector<bool>& band) {
  // Only the segment's bounding box, widened by the distance and cut to the target, is searched.
  // For a segment wholly outside the target the box comes out empty and the loops do nothing.
  int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - distance)));
  int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + distance)));
  int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - distance)));
  int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + distance)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (DistanceToSegment(static_cast<float>(x), static_cast<float>(y), a, b) <= distance)
        band[static_cast<std::size_t>(y * width + x)] = true;
}

using EdgeKey = std::array<float, 6>;  // the two end positions, smaller first

// Ordering the ends makes a-b and b-a the same key, since neighbouring triangles may run along an
// edge in opposite directions. Only positions count, and they must be equal exactly; normals and
// texture coordinates are ignored.
EdgeKey KeyOf(const D3DVERTEX& a, const D3DVERTEX& b) {
  std::array<float, 3> p{a.x, a.y, a.z}, q{b.x, b.y, b.z};
  if (q < p) std::swap(p, q);
  return {p[0], p[1], p[2], q[0], q[1], q[2]};
}

// Counts how many triangles use each edge, then marks the edges used once. A quad of two triangles
// has six sides; the diagonal is counted twice and drops out, leaving the four outer edges.
void MarkOutlineOf(const SceneDraw& draw, const D3DMATRIX& viewProjection, int width, int height, float distance,
                   std::vector<bool>& band) {
  std::map<EdgeKey, std::pair<int, std::array<D3DVERTEX, 2>>> edges;
  const auto& v = draw.vertices;
  for (std::size_t t = 0; t + 2 < v.size(); t += 3)
    for (int k = 0; k < 3; ++k) {
      const D3DVERTEX& a = v[t + k];
      const D3DVERTEX& b = v[t + (k + 1) % 3];
      auto& entry = edges[KeyOf(a, b)];
      entry.first += 1;
      // A later triangle overwrites the ends, which does no harm: they are read only for edges
      // counted once.
      entry.second = {a, b};
    }
  D3DMATRIX m = MultiplyMatrices(draw.world, viewProjection);
  for (const auto& [key, entry] : edges) {
    if (entry.first != 1) continue;
    ScreenPoint a = Project(m, entry.second[0], width, height), b = Project(m, entry.second[1], width, height);
    // An edge needs both ends in front of the eye; it is not cut at the eye plane.
    if (a.valid && b.valid) MarkSegment(a, b, width, height, distance, band);
  }
}

}  // namespace

// Sets only the diagonal and relies on a default D3DMATRIX being zero elsewhere.
D3DMATRIX Identity() {
  D3DMATRIX m;
  m._11 = m._22 = m._33 = m._44 = 1;
  return m;
}

// Undoes the viewport mapping in Project. With a width of 8, x = 3 becomes 3 * 0.25 - 1 = -0.25,
// and (1 - 0.25) * 0.5 * 8 is 3 again. The y scale is negative because rows run downwards.
D3DMATRIX PixelProjection(int width, int height) {
  D3DMATRIX m = Identity();
  m._11 = 2.0f / static_cast<float>(width);
  m._41 = -1;
  m._22 = -2.0f / static_cast<float>(height);
  m._42 = 1;
  return m;
}

void DrawWithDevice(const AgreementScene& s, Harness& h) {
  h.Begin(s.clear);
  IDirect3DDevice7* device = h.device.Get();
  D3DMATRIX view = s.view, projection = s.projection;
  device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
  device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
  ApplyRenderStates(s, device);
  ApplyLights(s, device);
  // Declared outside the condition so that the reference lasts until after h.End().
  win::ComPtr<MemorySurface> texture;
  if (s.texture) texture = SetSceneTexture(*s.texture, device);
  for (const SceneDraw& draw : s.draws) {
    D3DMATRIX world = draw.world;
    D3DMATERIAL7 material = draw.material;
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    device->SetMaterial(&material);
    std::vector<D3DVERTEX> vertices = draw.vertices;
    Draw(device, vertices);
  }
  h.End();
}

std::vector<bool> OutlineBand(const AgreementScene& scene, int width, int height, float distance) {
  std::vector<bool> band(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
  D3DMATRIX viewProjection = MultiplyMatrices(scene.view, scene.projection);
  // Edges are counted per draw, so a border where two draws meet is an outline in both and gets
  // marked. All draws add to the same band.
  for (const SceneDraw& draw : scene.draws) MarkOutlineOf(draw, viewProjection, width, height, distance, band);
  return band;
}

}  // namespace d3d::testing
