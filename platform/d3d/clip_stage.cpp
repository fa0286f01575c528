// Clipping, viewport mapping and culling of the clip stage (see clip_stage.h).
#include "platform/d3d/clip_stage.h"

#include <algorithm>
#include <array>

#include "platform/d3d/write_prefetch.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Sets up one triangle straight into `out`: no copy of the finished setup.
void EmitTriangle(const ClipStageState& state, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                  std::vector<TriangleSetup>& out) {
  out.emplace_back();
  if (!SetupTriangle(a, b, c, state.scissor, out.back())) out.pop_back();
}

void EmitPolygon(const ClipStageState& state, const Polygon& polygon, int count, std::vector<TriangleSetup>& out) {
  std::array<ScreenVertex, kMaxPolygon> screen;
  for (int i = 0; i < count; ++i) {
    // The side planes leave w >= 0; a vertex at w = 0 (a degenerate projection) has no screen position.
    if (!(polygon[i].w > 0)) return;
    screen[i] = ToScreen(polygon[i], state.viewport);
  }
  if (Culled(state.cull, SignedArea(screen.data(), count))) return;
  for (int i = 1; i + 1 < count; ++i) EmitTriangle(state, screen[0], screen[i], screen[i + 1], out);
}

// A triangle inside every plane (the common case) needs no polygon: its three vertices go
// straight to the screen, as EmitPolygon would take them.
void EmitUnclipped(const ClipStageState& state, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                   std::vector<TriangleSetup>& out) {
  // Inside the near and the side planes means w >= |x| and w >= z >= 0; only w = 0 is left out.
  if (!(a.w > 0 && b.w > 0 && c.w > 0)) return;
  ScreenVertex screen[3] = {ToScreen(a, state.viewport), ToScreen(b, state.viewport), ToScreen(c, state.viewport)};
  if (state.flatShade) {
    for (int i = 1; i < 3; ++i) {
      screen[i].diffuse = a.diffuse;
      screen[i].specular = a.specular;
    }
  }
  if (Culled(state.cull, SignedArea(screen, 3))) return;
  EmitTriangle(state, screen[0], screen[1], screen[2], out);
}

// The setups of the next few triangles, asked for while this one is made (write_prefetch.h):
// their lines were last read by the render threads that drew the frame before. `asked` is where
// those asked for end; returns where they end now.
constexpr std::size_t kSetupsAhead = 6;

std::size_t AskForSetupsAhead(const std::vector<TriangleSetup>& out, std::size_t asked) {
  asked = std::max(asked, out.size());
  const std::size_t until = std::min(out.capacity(), out.size() + kSetupsAhead);
  if (asked >= until) return asked;
  PrefetchBytesForWrite(out.data() + asked, (until - asked) * sizeof(TriangleSetup));
  return until;
}

}  // namespace

// One bit per plane in PlaneDistance's order. Where SSE is at hand the distances are taken four
// at a time, as sums that are exact stand-ins: w + (-x) is w - x, and 0 + z compares with 0 as z
// does.
unsigned OutCode(const ClipVertex& v) {
#if defined(__SSE2__)
  __m128 depth = _mm_add_ps(_mm_setr_ps(0, v.w, 0, 0), _mm_setr_ps(v.z, -v.z, 0, 0));
  __m128 sides = _mm_add_ps(_mm_set1_ps(v.w), _mm_setr_ps(v.x, -v.x, v.y, -v.y));
  __m128 zero = _mm_setzero_ps();
  unsigned depthCode = static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(depth, zero)));
  return depthCode | static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(sides, zero))) << 2;
#else
  unsigned code = 0;
  for (int plane = 0; plane < 6; ++plane)
    if (PlaneDistance(v, plane) < 0) code |= 1u << plane;
  return code;
#endif
}

void ClipTriangle(const ClipStageState& state, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                  std::vector<TriangleSetup>& out) {
  ClipTriangle(state, a, b, c, OutCode(a), OutCode(b), OutCode(c), out);
}

void ClipTriangles(const ClipStageState& state, const ClipVertex* vertices, const std::uint8_t* codes,
                   const std::uint16_t* indices, std::uint32_t first, std::uint32_t end, std::vector<TriangleSetup>& out) {
  const bool prefetch = CanPrefetchForWrite();
  std::size_t asked = out.size();
  for (std::uint32_t t = first; t < end; ++t) {
    if (prefetch) asked = AskForSetupsAhead(out, asked);
    const std::uint32_t i = 3 * t;
    const std::uint32_t a = indices ? indices[i] : i, b = indices ? indices[i + 1] : i + 1, c = indices ? indices[i + 2] : i + 2;
    ClipTriangle(state, vertices[a], vertices[b], vertices[c], codes[a], codes[b], codes[c], out);
  }
}

void FlagVerticesInView(const std::uint8_t* codes, const std::uint16_t* indices, std::uint32_t triangles,
                        std::uint8_t* wanted) {
  for (std::uint32_t t = 0; t < triangles; ++t) {
    const std::uint32_t i = 3 * t;
    const std::uint32_t a = indices ? indices[i] : i, b = indices ? indices[i + 1] : i + 1, c = indices ? indices[i + 2] : i + 2;
    if (codes[a] & codes[b] & codes[c]) continue;
    wanted[a] = wanted[b] = wanted[c] = 1;
  }
}

void ClipTriangle(const ClipStageState& state, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                  unsigned codeA, unsigned codeB, unsigned codeC, std::vector<TriangleSetup>& out) {
  if (codeA & codeB & codeC) return;
  unsigned crossing = codeA | codeB | codeC;
  if (crossing == 0) {
    EmitUnclipped(state, a, b, c, out);
    return;
  }
  Polygon polygon{a, b, c};
  if (state.flatShade) {
    for (int i = 1; i < 3; ++i) {
      polygon[i].diffuse = a.diffuse;
      polygon[i].specular = a.specular;
    }
  }
  int count = 3;
  Polygon scratch;
  for (int plane = 0; plane < 6 && count >= 3; ++plane) {
    if (!(crossing & (1u << plane))) continue;
    count = ClipAgainstPlane(polygon, count, plane, scratch);
    polygon = scratch;
  }
  if (count >= 3) EmitPolygon(state, polygon, count, out);
}

}  // namespace d3d
