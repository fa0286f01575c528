// The vertex stage four vertices at a time (see vertex_stage.h). Every lane runs the scalar path's
// operations in the scalar path's order, and where the scalar path returns early a lane keeps its
// value through a mask, so the results are the same bits. Directional and point lights and linear
// fog are taken this way (the demo's kinds); spot lights and exponential fog stay scalar.
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/d3d/vertex_stage.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace d3d {
namespace {

using Float4 = float __attribute__((vector_size(16)));
using Mask4 = std::int32_t __attribute__((vector_size(16)));  // all ones where true

Float4 Splat(float v) { return Float4{v, v, v, v}; }

// Both arms are already computed when the mask picks between them bit by bit, so an infinity or
// NaN from a division in the arm not taken leaves no trace in the result.
Float4 Select(Mask4 mask, Float4 yes, Float4 no) {
  return std::bit_cast<Float4>((mask & std::bit_cast<Mask4>(yes)) | (~mask & std::bit_cast<Mask4>(no)));
}

Float4 Sqrt(Float4 v) {
#if defined(__SSE2__)
  return _mm_sqrt_ps(v);
#else
  return Float4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// std::clamp(v, 0, 1) lane by lane: NaN passes through as it does there.
Float4 Clamp01(Float4 v) { return Select(v < Splat(0), Splat(0), Select(Splat(1) < v, Splat(1), v)); }

struct Vector4 {
  Float4 x, y, z;
};

struct Color4 {
  Float4 r, g, b;
};

Float4 Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A zero-length lane keeps its vector, and the 0 / 0 worked out beside it is dropped. A NaN length
// fails the comparison and is divided, as in the scalar version.
Vector4 Normalized(const Vector4& v) {
  Float4 length = Sqrt(Dot(v, v));
  Mask4 keep = length <= Splat(0);
  return {Select(keep, v.x, v.x / length), Select(keep, v.y, v.y / length), Select(keep, v.z, v.z / length)};
}

// Takes the matrix column by column, translation last in each group, and yields three components;
// a caller that needs w computes it from the fourth column itself.
Vector4 Transform3(const Float4& x, const Float4& y, const Float4& z, float m11, float m21, float m31, float m41,
                   float m12, float m22, float m32, float m42, float m13, float m23, float m33, float m43) {
  return {x * m11 + y * m21 + z * m31 + m41, x * m12 + y * m22 + z * m32 + m42, x * m13 + y * m23 + z * m33 + m43};
}

struct LightTerms {
  Float4 diffuse, specular, scale;
};

// The direction to a point light, its attenuation, and which lanes it reaches.
Vector4 TowardsPoint(const LightSetup& light, const Vector4& position, Float4& scale, Mask4& reached) {
  Vector4 delta{Splat(light.position.x) - position.x, Splat(light.position.y) - position.y,
                Splat(light.position.z) - position.z};
  Float4 distance = Sqrt(Dot(delta, delta));
  // Written as the negation of the scalar early return, not as distance <= range: a NaN distance
  // then counts as reached in both paths.
  reached = ~(distance > Splat(light.range));
  Mask4 away = distance > Splat(0);
  Float4 denominator =
      light.attenuation0 + light.attenuation1 * distance + light.attenuation2 * distance * distance;
  // Factors 1, 0.5 and 0 at distance 2 give 1 / 2 = 0.5. Lanes with a zero or negative denominator
  // take 1 instead of the quotient.
  scale = Select(denominator > Splat(0), Splat(1) / denominator, Splat(1));
  return {Select(away, delta.x / distance, delta.x), Select(away, delta.y / distance, delta.y),
          Select(away, delta.z / distance, delta.z)};
}

// (N.H)^power times the scale where `lit` and N.H > 0; the power is the library's, lane by lane.
Float4 SpecularTerm(const Vector4& normal, const Vector4& toLight, const Vector4& toEye, Float4 scale, Mask4 lit,
                    float power) {
  Vector4 half = Normalized({toLight.x - toEye.x, toLight.y - toEye.y, toLight.z - toEye.z});
  Float4 nDotH = Dot(normal, half);
  Float4 specular = Splat(0);
  // A lane that fails the test keeps 0 and skips the costly call. The scalar path calls the same
  // pow, which keeps the bits equal where a vector approximation might not.
  for (int lane = 0; lane < 4; ++lane)
    if (lit[lane] && nDotH[lane] > 0) specular[lane] = std::pow(nDotH[lane], power) * scale[lane];
  return specular;
}

// The terms are computed for all four lanes, and the scalar path's two exits become masks: out of
// range clears the three terms, facing away clears only diffuse and specular.
LightTerms EvaluateLight(const LightSetup& light, const Vector4& position, const Vector4& normal,
                         const Vector4& toEye, float power, bool wantSpecular) {
  Vector4 toLight;
  Float4 scale = Splat(1);
  Mask4 reached = Mask4{} == 0;
  if (light.type == D3DLIGHT_DIRECTIONAL) {
    toLight = {Splat(-light.direction.x), Splat(-light.direction.y), Splat(-light.direction.z)};
  } else {
    toLight = TowardsPoint(light, position, scale, reached);
  }
  Float4 nDotL = Dot(normal, toLight);
  // Negated <= rather than >, so that a NaN N.L goes on as lit, as it does past the scalar test.
  Mask4 lit = reached & ~(nDotL <= Splat(0));
  LightTerms terms;
  // Does not look at `lit`: the light's ambient part also falls on vertices turned away from it.
  terms.scale = Select(reached, scale, Splat(0));
  terms.diffuse = Select(lit, nDotL * scale, Splat(0));
  terms.specular = wantSpecular ? SpecularTerm(normal, toLight, toEye, scale, lit, power) : Splat(0);
  return terms;
}

void Accumulate(Color4& sum, const ColorF& color, Float4 factor) {
  sum.r += color.r * factor;
  sum.g += color.g * factor;
  sum.b += color.b * factor;
}

void LightVertices(const VertexStageState& s, const Vector4& position, const Vector4& normal, ClipVertex* out) {
  const D3DMATERIAL7& m = s.material;
  Color4 ambientSum{Splat(s.ambient.r), Splat(s.ambient.g), Splat(s.ambient.b)};
  Color4 diffuseSum{Splat(0), Splat(0), Splat(0)}, specularSum = diffuseSum;
  // Depends on the position alone, so one normalization serves all the lights of the group; it is
  // skipped when no specular term will read it.
  Vector4 toEye = s.specular ? Normalized(position) : Vector4{};
  for (int i = 0; i < s.lightCount; ++i) {
    const LightSetup& light = s.lights[i];
    LightTerms t = EvaluateLight(light, position, normal, toEye, m.power, s.specular);
    Accumulate(ambientSum, light.ambient, t.scale);
    Accumulate(diffuseSum, light.diffuse, t.diffuse);
    Accumulate(specularSum, light.specular, t.specular);
  }
  Float4 r = Clamp01(m.emissive.r + ambientSum.r * m.ambient.r + diffuseSum.r * m.diffuse.r);
  Float4 g = Clamp01(m.emissive.g + ambientSum.g * m.ambient.g + diffuseSum.g * m.diffuse.g);
  Float4 b = Clamp01(m.emissive.b + ambientSum.b * m.ambient.b + diffuseSum.b * m.diffuse.b);
  // Alpha comes from the material and not from the lights, so it is equal in the four lanes and
  // lane 0 stands for them.
  float alpha = Clamp01(Splat(m.diffuse.a))[0];
  Float4 sr = Clamp01(specularSum.r * m.specular.r), sg = Clamp01(specularSum.g * m.specular.g);
  Float4 sb = Clamp01(specularSum.b * m.specular.b);
  for (int lane = 0; lane < 4; ++lane) {
    out[lane].diffuse = {r[lane], g[lane], b[lane], alpha};
    out[lane].specular = {sr[lane], sg[lane], sb[lane], 0};
  }
}

// FogFactor's linear and no-fog cases.
Float4 LinearFog(const VertexStageState& s, Float4 depth) {
  if (s.fogMode == FogMode::kNone) return Splat(1);
  // Start 10, end 20 and depth 15 give 5 / 10 = 0.5. Equal start and end would divide by zero, so
  // fog becomes a step there: clear before the end, full from it on.
  Float4 f = s.fogEnd != s.fogStart ? (s.fogEnd - depth) / (s.fogEnd - s.fogStart)
                                    : Select(depth < Splat(s.fogEnd), Splat(1), Splat(0));
  return Clamp01(f);
}

// The four vertices after the world-view transform.
Vector4 EyePositions(const VertexStageState& s, const D3DVERTEX* in) {
  const D3DMATRIX& w = s.worldView;
  Float4 x{in[0].x, in[1].x, in[2].x, in[3].x}, y{in[0].y, in[1].y, in[2].y, in[3].y};
  Float4 z{in[0].z, in[1].z, in[2].z, in[3].z};
  return Transform3(x, y, z, w._11, w._21, w._31, w._41, w._12, w._22, w._32, w._42, w._13, w._23, w._33, w._43);
}

}  // namespace

bool TakesFourAtATime(const VertexStageState& s) {
  if (s.fogMode != FogMode::kNone && s.fogMode != FogMode::kLinear) return false;
  // Light types matter only when lighting is on, so an unlit state with spot lights can still go
  // four at a time.
  if (!s.lighting) return true;
  for (int i = 0; i < s.lightCount; ++i)
    if (s.lights[i].type != D3DLIGHT_DIRECTIONAL && s.lights[i].type != D3DLIGHT_POINT) return false;
  return true;
}

void PlaceFourVertices(const VertexStageState& s, const D3DVERTEX* in, ClipVertex* out, std::uint8_t* codes) {
  const D3DMATRIX& p = s.projection;
  const Vector4 eye = EyePositions(s, in);
  Vector4 clip = Transform3(eye.x, eye.y, eye.z, p._11, p._21, p._31, p._41, p._12, p._22, p._32, p._42, p._13, p._23,
                            p._33, p._43);
  Float4 clipW = eye.x * p._14 + eye.y * p._24 + eye.z * p._34 + p._44;
  Float4 fog = LinearFog(s, eye.z);
  // OutCode's planes in its bit order: w + (-z) is w - z, and 0 + z compares with 0 as z does.
  const Mask4 outside = ((clip.z < Splat(0)) & 1) | ((clipW - clip.z < Splat(0)) & 2) | ((clipW + clip.x < Splat(0)) & 4) |
                        ((clipW - clip.x < Splat(0)) & 8) | ((clipW + clip.y < Splat(0)) & 16) |
                        ((clipW - clip.y < Splat(0)) & 32);
  for (int lane = 0; lane < 4; ++lane) {
    ClipVertex& o = out[lane];
    o.x = clip.x[lane];
    o.y = clip.y[lane];
    o.z = clip.z[lane];
    o.w = clipW[lane];
    o.u = in[lane].tu;
    o.v = in[lane].tv;
    o.fog = fog[lane];
    o.diffuse = {1, 1, 1, 1};
    o.specular = {0, 0, 0, 0};
    // The six plane bits fit in a byte. A lane with w = 2 and x = -3 has w + x = -1, so its code
    // contains the value 4.
    codes[lane] = static_cast<std::uint8_t>(outside[lane]);
  }
}

void LightFourVertices(const VertexStageState& s, const D3DVERTEX* in, ClipVertex* out) {
  const auto& n = s.normalMatrix;
  Float4 nx{in[0].nx, in[1].nx, in[2].nx, in[3].nx}, ny{in[0].ny, in[1].ny, in[2].ny, in[3].ny};
  Float4 nz{in[0].nz, in[1].nz, in[2].nz, in[3].nz};
  Vector4 normal = Normalized(
      {nx * n[0] + ny * n[3] + nz * n[6], nx * n[1] + ny * n[4] + nz * n[7], nx * n[2] + ny * n[5] + nz * n[8]});
  // The view-space positions are computed again, because the placing half stores only the
  // clip-space ones.
  LightVertices(s, EyePositions(s, in), normal, out);
}

void ProcessFourVertices(const VertexStageState& s, const D3DVERTEX* in, ClipVertex* out) {
  std::uint8_t codes[4];
  // Placing must come first, because it resets the colours that lighting writes. The out-codes are
  // not needed here and are dropped.
  PlaceFourVertices(s, in, out, codes);
  if (s.lighting) LightFourVertices(s, in, out);
}

}  // namespace d3d
