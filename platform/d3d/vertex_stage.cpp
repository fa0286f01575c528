// Transform, lighting and fog of the vertex stage (see vertex_stage.h).
#include "platform/d3d/vertex_stage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3d/clip_stage.h"
#include "platform/d3d/write_prefetch.h"

namespace d3d {
namespace {

// Points are row vectors with w taken as 1, and the fourth column is ignored, so m must be affine,
// as world and view matrices normally are.
D3DVECTOR TransformPoint(const D3DMATRIX& m, const D3DVECTOR& p) {
  return {p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41, p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
          p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43};
}

// The translation row is left out: moving the origin does not turn a direction.
D3DVECTOR TransformDirection(const D3DMATRIX& m, const D3DVECTOR& d) {
  return {d.x * m._11 + d.y * m._21 + d.z * m._31, d.x * m._12 + d.y * m._22 + d.z * m._32,
          d.x * m._13 + d.y * m._23 + d.z * m._33};
}

float Dot(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

D3DVECTOR Normalized(const D3DVECTOR& v) {
  float length = std::sqrt(Dot(v, v));
  // A zero vector comes back unchanged instead of being divided by zero; its dot products are then
  // 0.
  if (length <= 0) return v;
  return {v.x / length, v.y / length, v.z / length};
}

ColorF ToColor(const D3DCOLORVALUE& c) { return {c.r, c.g, c.b, c.a}; }

// Inverse transpose of the upper 3x3, so that normals stay perpendicular under non-uniform scales.
std::array<float, 9> NormalMatrix(const D3DMATRIX& m) {
  float a = m._11, b = m._12, c = m._13, d = m._21, e = m._22, f = m._23, g = m._31, h = m._32, i = m._33;
  // For a scale of 2 along x, det is 2 and c00 is 1, so x is multiplied by 0.5 while y and z keep
  // 1.
  float c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
  float det = a * c00 + b * c01 + c * c02;
  // A singular matrix yields an all-zero result. Normals then become zero vectors, N.L is 0, and
  // the vertex gets no diffuse or specular light.
  float inv = det != 0 ? 1.0f / det : 0.0f;
  // Cofactor matrix divided by the determinant is the inverse transpose.
  return {c00 * inv, c01 * inv, c02 * inv,
          (c * h - b * i) * inv, (a * i - c * g) * inv, (b * g - a * h) * inv,
          (b * f - c * e) * inv, (c * d - a * f) * inv, (a * e - b * d) * inv};
}

// Lights are moved into view space once per state, so that each vertex is lit in the space where
// its eye position and normal already are.
LightSetup MakeLightSetup(const D3DLIGHT7& light, const D3DMATRIX& view) {
  LightSetup s;
  s.type = light.dltType;
  s.diffuse = ToColor(light.dcvDiffuse);
  s.specular = ToColor(light.dcvSpecular);
  s.ambient = ToColor(light.dcvAmbient);
  s.position = TransformPoint(view, light.dvPosition);
  // Unit length is needed because SpotFactor and the directional case use dot products with it as
  // cosines.
  s.direction = Normalized(TransformDirection(view, light.dvDirection));
  s.range = light.dvRange;
  s.falloff = light.dvFalloff;
  s.attenuation0 = light.dvAttenuation0;
  s.attenuation1 = light.dvAttenuation1;
  s.attenuation2 = light.dvAttenuation2;
  // The angles are full cone angles. Comparing cosines spares an arc cosine per vertex; a larger
  // cosine means a smaller angle.
  s.cosHalfTheta = std::cos(light.dvTheta * 0.5f);
  s.cosHalfPhi = std::cos(light.dvPhi * 0.5f);
  return s;
}

// The default of all zeros means that the light adds nothing.
struct LightTerm {
  float diffuse = 0;   // N.L times attenuation and spot factor
  float specular = 0;  // (N.H)^power times attenuation and spot factor
  float scale = 0;     // attenuation times spot factor (for the light's ambient part)
};

// toLight runs from vertex to light, hence the minus sign. With cones of 60 and 90 degrees the
// cosines are 0.866 and 0.707; a rho of 0.787 lies halfway, giving 0.5 at falloff 1 and 0.25 at
// falloff 2.
float SpotFactor(const LightSetup& light, const D3DVECTOR& toLight) {
  float rho = -Dot(toLight, light.direction);
  if (rho > light.cosHalfTheta) return 1.0f;
  if (rho <= light.cosHalfPhi) return 0.0f;
  // Here rho is above cosHalfPhi and at most cosHalfTheta, so the divisor is positive even if the
  // light was given equal angles.
  float t = (rho - light.cosHalfPhi) / (light.cosHalfTheta - light.cosHalfPhi);
  return light.falloff == 1.0f ? t : std::pow(t, light.falloff);
}

// A non-positive attenuation denominator (all three factors zero) would divide by zero; the light
// then shines unattenuated.
float Attenuation(const LightSetup& light, float distance) {
  // With factors 1, 0.1 and 0, a distance of 10 gives 1 / 2.
  float denominator = light.attenuation0 + light.attenuation1 * distance + light.attenuation2 * distance * distance;
  return denominator > 0 ? 1.0f / denominator : 1.0f;
}

// Position and normal are in view space, and the normal is of unit length or zero.
LightTerm EvaluateLight(const LightSetup& light, const D3DVECTOR& position, const D3DVECTOR& normal, float power,
                        bool wantSpecular) {
  LightTerm term;
  D3DVECTOR toLight;
  float scale = 1.0f;
  // A directional light has no position, so range, attenuation and cone do not apply and scale
  // stays 1.
  if (light.type == D3DLIGHT_DIRECTIONAL) {
    toLight = {-light.direction.x, -light.direction.y, -light.direction.z};
  } else {
    D3DVECTOR delta{light.position.x - position.x, light.position.y - position.y, light.position.z - position.z};
    float distance = std::sqrt(Dot(delta, delta));
    // Out of range the light's ambient part is lost too, since scale in the term is still 0.
    if (distance > light.range) return term;
    // A vertex exactly at the light keeps the zero delta, avoiding 0 / 0; N.L is then 0 and only
    // the ambient part can remain.
    toLight = distance > 0 ? D3DVECTOR{delta.x / distance, delta.y / distance, delta.z / distance} : delta;
    scale = Attenuation(light, distance);
    if (light.type == D3DLIGHT_SPOT) scale *= SpotFactor(light, toLight);
  }
  // Set before the facing test, so that a vertex turned away from the light still receives its
  // ambient part.
  term.scale = scale;
  float nDotL = Dot(normal, toLight);
  if (nDotL <= 0) return term;
  term.diffuse = nDotL * scale;
  if (wantSpecular) {
    // The viewer sits at the view-space origin (local viewer).
    D3DVECTOR toEye = Normalized(position);
    // toEye holds the direction from the eye to the vertex, so subtracting it adds the direction
    // towards the viewer.
    D3DVECTOR half = Normalized({toLight.x - toEye.x, toLight.y - toEye.y, toLight.z - toEye.z});
    float nDotH = Dot(normal, half);
    // The test keeps negative bases out of pow, and also a zero base, which a power of 0 would
    // turn into full brightness.
    if (nDotH > 0) term.specular = std::pow(nDotH, power) * scale;
  }
  return term;
}

// Replaces the diffuse and specular colours that PlaceVertex set and leaves position, texture
// coordinates and fog alone.
void LightVertex(const VertexStageState& s, const D3DVECTOR& position, const D3DVECTOR& normal, ClipVertex& out) {
  const D3DMATERIAL7& m = s.material;
  ColorF ambientSum = s.ambient, diffuseSum, specularSum;
  for (int i = 0; i < s.lightCount; ++i) {
    const LightSetup& light = s.lights[i];
    LightTerm t = EvaluateLight(light, position, normal, m.power, s.specular);
    ambientSum.r += light.ambient.r * t.scale;
    ambientSum.g += light.ambient.g * t.scale;
    ambientSum.b += light.ambient.b * t.scale;
    diffuseSum.r += light.diffuse.r * t.diffuse;
    diffuseSum.g += light.diffuse.g * t.diffuse;
    diffuseSum.b += light.diffuse.b * t.diffuse;
    specularSum.r += light.specular.r * t.specular;
    specularSum.g += light.specular.g * t.specular;
    specularSum.b += light.specular.b * t.specular;
  }
  auto clamp = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  // Clamping comes after the sum, so lights add up in full before saturating. Alpha comes from the
  // material's diffuse colour alone; lights do not change it.
  out.diffuse = {clamp(m.emissive.r + ambientSum.r * m.ambient.r + diffuseSum.r * m.diffuse.r),
                 clamp(m.emissive.g + ambientSum.g * m.ambient.g + diffuseSum.g * m.diffuse.g),
                 clamp(m.emissive.b + ambientSum.b * m.ambient.b + diffuseSum.b * m.diffuse.b), clamp(m.diffuse.a)};
  out.specular = {clamp(specularSum.r * m.specular.r), clamp(specularSum.g * m.specular.g),
                  clamp(specularSum.b * m.specular.b), 0};
}

// Placing and lighting each compute this for themselves, which lets them run as separate passes.
D3DVECTOR EyePosition(const VertexStageState& s, const D3DVERTEX& v) { return TransformPoint(s.worldView, {v.x, v.y, v.z}); }

// The transform goes through eye space instead of one combined matrix because fog needs eye.z.
void PlaceVertex(const VertexStageState& s, const D3DVERTEX& v, ClipVertex& o) {
  const D3DMATRIX& p = s.projection;
  const D3DVECTOR eye = EyePosition(s, v);
  o.x = eye.x * p._11 + eye.y * p._21 + eye.z * p._31 + p._41;
  o.y = eye.x * p._12 + eye.y * p._22 + eye.z * p._32 + p._42;
  o.z = eye.x * p._13 + eye.y * p._23 + eye.z * p._33 + p._43;
  o.w = eye.x * p._14 + eye.y * p._24 + eye.z * p._34 + p._44;
  o.u = v.tu;
  o.v = v.tv;
  // An unlit vertex keeps this white and black; for a lit one they are overwritten, so lighting
  // must follow placing.
  o.diffuse = {1, 1, 1, 1};
  o.specular = {0, 0, 0, 0};
  o.fog = FogFactor(s.fogMode, eye.z, s.fogStart, s.fogEnd, s.fogDensity);
}

void LightOneVertex(const VertexStageState& s, const D3DVERTEX& v, ClipVertex& o) {
  const auto& n = s.normalMatrix;
  // The normal is multiplied as a row vector and normalised again, because scaling in the matrix
  // changes its length.
  D3DVECTOR normal = Normalized({v.nx * n[0] + v.ny * n[3] + v.nz * n[6], v.nx * n[1] + v.ny * n[4] + v.nz * n[7],
                                 v.nx * n[2] + v.ny * n[5] + v.nz * n[8]});
  LightVertex(s, EyePosition(s, v), normal, o);
}

// The vertices four groups of four past `done`, asked for while these are placed or lit
// (write_prefetch.h): the threads take the chunks of vertices as they come, so the other thread
// often wrote or read them last.
constexpr int kVerticesAhead = 16;

void AskForVerticesAhead(const ClipVertex* out, int done, int count) {
  // The whole group asked for must lie within the array. With count 24, the calls at done 0 and 4
  // prefetch and those from 8 on do not.
  if (done + kVerticesAhead + 4 <= count) PrefetchBytesForWrite(out + done + kVerticesAhead, 4 * sizeof(ClipVertex));
}

}  // namespace

// With row vectors the product applies a first and then b, so world comes before view.
D3DMATRIX MultiplyMatrices(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      r.at(row, col) = a.at(row, 0) * b.at(0, col) + a.at(row, 1) * b.at(1, col) + a.at(row, 2) * b.at(2, col) +
                       a.at(row, 3) * b.at(3, col);
  return r;
}

// A factor of 1 means no fog and 0 full fog.
float FogFactor(FogMode mode, float depth, float start, float end, float density) {
  float f = 1.0f;
  switch (mode) {
    case FogMode::kNone: return 1.0f;
    // From start 10 to end 50, a depth of 20 gives 30 / 40 = 0.75. When start equals end, the ramp
    // becomes a step at that depth.
    case FogMode::kLinear: f = end != start ? (end - depth) / (end - start) : (depth < end ? 1.0f : 0.0f); break;
    case FogMode::kExp: f = std::exp(-depth * density); break;
    case FogMode::kExp2: f = std::exp(-(depth * density) * (depth * density)); break;
  }
  // Linear fog exceeds 1 before start and falls below 0 past end; the exponential mode exceeds 1
  // at negative depths.
  return std::clamp(f, 0.0f, 1.0f);
}

// Fills in transforms, material and lights; the fog, ambient, lighting and specular settings are
// not touched here.
VertexStageState MakeVertexStageState(const D3DMATRIX& world, const D3DMATRIX& view, const D3DMATRIX& projection,
                                      const D3DMATERIAL7& material, const D3DLIGHT7* const* enabledLights,
                                      int enabledCount) {
  VertexStageState s;
  s.worldView = MultiplyMatrices(world, view);
  s.projection = projection;
  s.normalMatrix = NormalMatrix(s.worldView);
  s.material = material;
  // Lights beyond kMaxActiveLights are dropped, so the order of enabledLights decides which ones
  // count.
  s.lightCount = std::min(enabledCount, kMaxActiveLights);
  for (int i = 0; i < s.lightCount; ++i) s.lights[i] = MakeLightSetup(*enabledLights[i], view);
  return s;
}

// Ten vertices go as two groups of four and two scalar ones, so a vertex's path depends on its
// place in the batch. A change to the scalar arithmetic has to be matched in the four-wide
// functions.
void ProcessVertices(const VertexStageState& s, const D3DVERTEX* in, int count, ClipVertex* out) {
  int done = 0;
  if (TakesFourAtATime(s))
    for (; done + 4 <= count; done += 4) ProcessFourVertices(s, in + done, out + done);
  ProcessVerticesScalar(s, in + done, count - done, out + done);
}

void ProcessVerticesScalar(const VertexStageState& s, const D3DVERTEX* in, int count, ClipVertex* out) {
  for (int i = 0; i < count; ++i) {
    PlaceVertex(s, in[i], out[i]);
    if (s.lighting) LightOneVertex(s, in[i], out[i]);
  }
}

// First of two passes: positions, fog and one outcode per vertex. Colours stay at PlaceVertex's
// defaults on the scalar path until LightWantedVertices runs on the same arrays.
void PlaceVertices(const VertexStageState& s, const D3DVERTEX* in, int count, ClipVertex* out, std::uint8_t* codes) {
  int done = 0;
  const bool prefetch = CanPrefetchForWrite();
  if (TakesFourAtATime(s)) {
    for (; done + 4 <= count; done += 4) {
      if (prefetch) AskForVerticesAhead(out, done, count);
      PlaceFourVertices(s, in + done, out + done, codes + done);
    }
  }
  // Takes the last vertices that do not fill a group, or all of them when the state rules out
  // groups.
  for (; done < count; ++done) {
    PlaceVertex(s, in[done], out[done]);
    codes[done] = static_cast<std::uint8_t>(OutCode(out[done]));
  }
}

// Second pass, to be run after PlaceVertices on the same in and out: placing afterwards would
// reset the colours.
void LightWantedVertices(const VertexStageState& s, const D3DVERTEX* in, int count, const std::uint8_t* wanted,
                         ClipVertex* out) {
  if (!s.lighting) return;
  int done = 0;
  const bool prefetch = CanPrefetchForWrite();
  if (TakesFourAtATime(s)) {
    for (; done + 4 <= count; done += 4) {
      std::uint32_t four;
      // Reads four flags as one word, which is zero exactly when none of the four is wanted; byte
      // order does not matter. The copy allows any alignment of wanted.
      std::memcpy(&four, wanted + done, sizeof(four));
      if (four == 0) continue;
      if (prefetch) AskForVerticesAhead(out, done, count);
      // One wanted vertex sends the whole group to be lit; flags are tested singly only in the
      // loop below.
      LightFourVertices(s, in + done, out + done);
    }
  }
  for (; done < count; ++done)
    if (wanted[done]) LightOneVertex(s, in[done], out[done]);
}

}  // namespace d3d
