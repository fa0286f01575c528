// Clipping, viewport mapping and culling of the clip stage (see clip_stage.h).
#include "platform/d3d/clip_stage.h"

#include <array>

namespace d3d {
namespace {

// A triangle clipped by six planes has at most 3 + 6 vertices.
constexpr int kMaxPolygon = 9;
using Polygon = std::array<ClipVertex, kMaxPolygon>;

// Signed distance to each plane of the view volume; inside when >= 0.
float PlaneDistance(const ClipVertex& v, int plane) {
  switch (plane) {
    case 0: return v.z;          // near: z >= 0
    case 1: return v.w - v.z;    // far: z <= w
    case 2: return v.w + v.x;    // left
    case 3: return v.w - v.x;    // right
    case 4: return v.w + v.y;    // bottom
    default: return v.w - v.y;   // top
  }
}

unsigned OutCode(const ClipVertex& v) {
  unsigned code = 0;
  for (int plane = 0; plane < 6; ++plane)
    if (PlaneDistance(v, plane) < 0) code |= 1u << plane;
  return code;
}

ColorF Lerp(const ColorF& a, const ColorF& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
  ClipVertex r;
  r.x = a.x + (b.x - a.x) * t;
  r.y = a.y + (b.y - a.y) * t;
  r.z = a.z + (b.z - a.z) * t;
  r.w = a.w + (b.w - a.w) * t;
  r.u = a.u + (b.u - a.u) * t;
  r.v = a.v + (b.v - a.v) * t;
  r.diffuse = Lerp(a.diffuse, b.diffuse, t);
  r.specular = Lerp(a.specular, b.specular, t);
  r.fog = a.fog + (b.fog - a.fog) * t;
  return r;
}

// One Sutherland-Hodgman pass. The intersection is always computed from the inside vertex towards
// the outside one, so two triangles sharing an edge get the very same new vertex.
int ClipAgainstPlane(const Polygon& in, int count, int plane, Polygon& out) {
  int written = 0;
  for (int i = 0; i < count; ++i) {
    const ClipVertex& a = in[i];
    const ClipVertex& b = in[(i + 1) % count];
    float da = PlaneDistance(a, plane), db = PlaneDistance(b, plane);
    if (da >= 0) out[written++] = a;
    if ((da >= 0) != (db >= 0)) {
      out[written++] = da >= 0 ? Lerp(a, b, da / (da - db)) : Lerp(b, a, db / (db - da));
    }
  }
  return written;
}

ScreenVertex ToScreen(const ClipVertex& c, const D3DVIEWPORT7& vp) {
  ScreenVertex s;
  float rhw = 1.0f / c.w;
  s.x = static_cast<float>(vp.dwX) + (1.0f + c.x * rhw) * 0.5f * static_cast<float>(vp.dwWidth);
  s.y = static_cast<float>(vp.dwY) + (1.0f - c.y * rhw) * 0.5f * static_cast<float>(vp.dwHeight);
  s.z = vp.dvMinZ + c.z * rhw * (vp.dvMaxZ - vp.dvMinZ);
  s.rhw = rhw;
  s.u = c.u;
  s.v = c.v;
  s.diffuse = c.diffuse;
  s.specular = c.specular;
  s.fog = c.fog;
  return s;
}

// Twice the signed area in screen space (y down): positive for clockwise polygons.
float SignedArea(const ScreenVertex* v, int count) {
  float sum = 0;
  for (int i = 0; i < count; ++i) {
    const ScreenVertex& a = v[i];
    const ScreenVertex& b = v[(i + 1) % count];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

bool Culled(CullMode mode, float area) {
  if (mode == CullMode::kCounterClockwise) return area < 0;
  if (mode == CullMode::kClockwise) return area > 0;
  return false;
}

void EmitPolygon(const ClipStageState& state, const Polygon& polygon, int count, std::vector<TriangleSetup>& out) {
  std::array<ScreenVertex, kMaxPolygon> screen;
  for (int i = 0; i < count; ++i) {
    // The side planes leave w >= 0; a vertex at w = 0 (a degenerate projection) has no screen position.
    if (!(polygon[i].w > 0)) return;
    screen[i] = ToScreen(polygon[i], state.viewport);
  }
  if (Culled(state.cull, SignedArea(screen.data(), count))) return;
  for (int i = 1; i + 1 < count; ++i) {
    TriangleSetup setup;
    if (SetupTriangle(screen[0], screen[i], screen[i + 1], state.scissor, setup)) out.push_back(setup);
  }
}

}  // namespace

void ClipTriangle(const ClipStageState& state, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                  std::vector<TriangleSetup>& out) {
  unsigned codeA = OutCode(a), codeB = OutCode(b), codeC = OutCode(c);
  if (codeA & codeB & codeC) return;
  Polygon polygon{a, b, c};
  if (state.flatShade) {
    for (int i = 1; i < 3; ++i) {
      polygon[i].diffuse = a.diffuse;
      polygon[i].specular = a.specular;
    }
  }
  int count = 3;
  unsigned crossing = codeA | codeB | codeC;
  Polygon scratch;
  for (int plane = 0; plane < 6 && count >= 3; ++plane) {
    if (!(crossing & (1u << plane))) continue;
    count = ClipAgainstPlane(polygon, count, plane, scratch);
    polygon = scratch;
  }
  if (count >= 3) EmitPolygon(state, polygon, count, out);
}

}  // namespace d3d
