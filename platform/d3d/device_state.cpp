// Defaults of the device state and its translation into stage records (see device_state.h).
#include "platform/d3d/device_state.h"

#include <algorithm>
#include <bit>

namespace d3d {
namespace {

// Render states are all stored as DWORDs; the float ones hold the bit pattern of the float, so
// they are reinterpreted here and not converted by value.
float FloatState(const DeviceState& s, DWORD state) { return std::bit_cast<float>(s.renderStates[state]); }
DWORD FloatBits(float v) { return std::bit_cast<DWORD>(v); }

// Splits a packed colour with alpha in the top byte and blue in the lowest, and scales each byte
// to 0..1: 0x80FF0000 gives red 1, green and blue 0, and alpha 128/255, about 0.5.
ColorF ColorFromD3D(D3DCOLOR c) {
  return {static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
          static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>(c >> 24) / 255.0f};
}

// A mode outside the three known ones counts as no fog.
FogMode FogModeOf(DWORD value) {
  switch (value) {
    case D3DFOG_EXP: return FogMode::kExp;
    case D3DFOG_EXP2: return FogMode::kExp2;
    case D3DFOG_LINEAR: return FogMode::kLinear;
    default: return FogMode::kNone;
  }
}

// The cast holds only while Compare lists its values from zero in the order of the D3DCMP
// constants: D3DCMP_LESSEQUAL is 4 and D3DCMP_NEVER is 1, so it becomes the entry with value 3. A
// value out of range, 0 included, lets everything pass.
Compare CompareOf(DWORD value) {
  if (value < D3DCMP_NEVER || value > D3DCMP_ALWAYS) return Compare::kAlways;
  return static_cast<Compare>(value - D3DCMP_NEVER);
}

// The plain factors are mapped by offset, so BlendFactor must keep the order of the D3DBLEND
// constants, starting from zero. The two BOTH values lie past that range and are the only ones
// that set the flag; an unknown value becomes a factor of one.
BlendFactor BlendOf(DWORD value, bool& swapToInverse) {
  swapToInverse = false;
  if (value >= D3DBLEND_ZERO && value <= D3DBLEND_SRCALPHASAT) return static_cast<BlendFactor>(value - D3DBLEND_ZERO);
  if (value == D3DBLEND_BOTHSRCALPHA) return swapToInverse = true, BlendFactor::kSrcAlpha;
  if (value == D3DBLEND_BOTHINVSRCALPHA) return swapToInverse = true, BlendFactor::kInvSrcAlpha;
  return BlendFactor::kOne;
}

StageOp OpOf(DWORD value) {
  switch (value) {
    case D3DTOP_SELECTARG1: return StageOp::kSelectArg1;
    case D3DTOP_SELECTARG2: return StageOp::kSelectArg2;
    case D3DTOP_MODULATE: return StageOp::kModulate;
    case D3DTOP_MODULATE2X: return StageOp::kModulate2x;
    case D3DTOP_MODULATE4X: return StageOp::kModulate4x;
    case D3DTOP_ADD: return StageOp::kAdd;
    case D3DTOP_ADDSIGNED: return StageOp::kAddSigned;
    case D3DTOP_SUBTRACT: return StageOp::kSubtract;
    case D3DTOP_BLENDDIFFUSEALPHA: return StageOp::kBlendDiffuseAlpha;
    case D3DTOP_BLENDTEXTUREALPHA: return StageOp::kBlendTextureAlpha;
    case D3DTOP_BLENDCURRENTALPHA: return StageOp::kBlendCurrentAlpha;
    default: return StageOp::kDisable;  // D3DTOP_DISABLE and operations the device lacks
  }
}

// The mask strips modifier bits such as D3DTA_COMPLEMENT, which MakeStage reads separately.
// D3DTA_CURRENT has no case of its own and reaches the default together with unknown selectors.
StageArg ArgOf(DWORD value, int stage) {
  switch (value & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: return StageArg::kDiffuse;
    case D3DTA_TEXTURE: return StageArg::kTexture;
    case D3DTA_TFACTOR: return StageArg::kTFactor;
    case D3DTA_SPECULAR: return StageArg::kSpecular;
    default: return stage == 0 ? StageArg::kDiffuse : StageArg::kCurrent;  // stage 0's current is diffuse
  }
}

// Serves magnification and minification alike, since D3DTFG_LINEAR and D3DTFN_LINEAR are both 2.
// Other filters, anisotropic among them, fall back to point sampling.
Filter FilterOf(DWORD value) { return value == D3DTFG_LINEAR ? Filter::kLinear : Filter::kPoint; }

// The mip constants are numbered differently from the other filters: 2 means point here but linear
// in FilterOf, so the two functions cannot stand in for each other.
MipMode MipOf(DWORD value) {
  if (value == D3DTFP_POINT) return MipMode::kPoint;
  if (value == D3DTFP_LINEAR) return MipMode::kLinear;
  return MipMode::kNone;
}

// Modes other than mirror and clamp, border included, are treated as wrap.
Address AddressOf(DWORD value) {
  if (value == D3DTADDRESS_MIRROR) return Address::kMirror;
  if (value == D3DTADDRESS_CLAMP) return Address::kClamp;
  return Address::kWrap;
}

// Translates the raw state of one stage. The index matters twice: ArgOf uses it to resolve the
// current colour, and only stages after the first can be switched off for lack of a texture.
StageState MakeStage(const std::array<DWORD, kTextureStageStateCount>& s, int index, const TextureImage* texture) {
  StageState stage;
  stage.colorOp = OpOf(s[D3DTSS_COLOROP]);
  stage.alphaOp = OpOf(s[D3DTSS_ALPHAOP]);
  stage.colorArg1 = ArgOf(s[D3DTSS_COLORARG1], index);
  stage.colorArg2 = ArgOf(s[D3DTSS_COLORARG2], index);
  stage.alphaArg1 = ArgOf(s[D3DTSS_ALPHAARG1], index);
  stage.alphaArg2 = ArgOf(s[D3DTSS_ALPHAARG2], index);
  stage.colorArg1Complement = (s[D3DTSS_COLORARG1] & D3DTA_COMPLEMENT) != 0;
  stage.colorArg2Complement = (s[D3DTSS_COLORARG2] & D3DTA_COMPLEMENT) != 0;
  stage.alphaArg1Complement = (s[D3DTSS_ALPHAARG1] & D3DTA_COMPLEMENT) != 0;
  stage.alphaArg2Complement = (s[D3DTSS_ALPHAARG2] & D3DTA_COMPLEMENT) != 0;
  // An image without levels counts as no texture at all, so the check below also ends the cascade
  // for a bound texture that has nothing to sample.
  stage.texture = texture && !texture->levels.empty() ? texture : nullptr;
  stage.magFilter = FilterOf(s[D3DTSS_MAGFILTER]);
  stage.minFilter = FilterOf(s[D3DTSS_MINFILTER]);
  stage.mipMode = MipOf(s[D3DTSS_MIPFILTER]);
  stage.addressU = AddressOf(s[D3DTSS_ADDRESSU]);
  stage.addressV = AddressOf(s[D3DTSS_ADDRESSV]);
  // A later stage that reads a texture while none is bound ends the cascade, as the fixed-function
  // hardware of the time did: the scene sets stage 1 to modulate its (absent) texture with the
  // diffuse colour, which must not replace the textured result of stage 0.
  const bool readsTexture = stage.colorArg1 == StageArg::kTexture || stage.colorArg2 == StageArg::kTexture;
  // Only the colour arguments decide this, yet the alpha operation is switched off with the colour
  // one. A stage whose alpha arguments alone name the texture is left as it is.
  if (index > 0 && !stage.texture && readsTexture) stage.colorOp = stage.alphaOp = StageOp::kDisable;
  return stage;
}

// Only stage 0 starts out active: it multiplies the texture by the current colour, which ArgOf
// turns into diffuse there, and takes its alpha from the texture.
void SetStageDefaults(std::array<DWORD, kTextureStageStateCount>& s, int index) {
  s[D3DTSS_COLOROP] = index == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
  s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
  s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
  s[D3DTSS_ALPHAOP] = index == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
  s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
  s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
  s[D3DTSS_TEXCOORDINDEX] = static_cast<DWORD>(index);
  // MakeStage reads only the U and V entries, so the combined D3DTSS_ADDRESS value has no effect
  // on sampling by itself.
  s[D3DTSS_ADDRESS] = s[D3DTSS_ADDRESSU] = s[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
  s[D3DTSS_MAGFILTER] = D3DTFG_POINT;
  s[D3DTSS_MINFILTER] = D3DTFN_POINT;
  s[D3DTSS_MIPFILTER] = D3DTFP_NONE;
  s[D3DTSS_MAXANISOTROPY] = 1;
}

}  // namespace

D3DMATRIX IdentityMatrix() {
  D3DMATRIX m;
  m._11 = m._22 = m._33 = m._44 = 1;
  return m;
}

D3DLIGHT7 DefaultLight() {
  D3DLIGHT7 light;
  light.dltType = D3DLIGHT_DIRECTIONAL;
  light.dcvDiffuse = {1, 1, 1, 0};
  light.dvDirection = {0, 0, 1};
  return light;
}

// States not assigned here keep the value that a new DeviceState gives them. The viewport starts
// at the given size, and depth testing follows zEnabled while depth writes are on either way;
// MakePixelState drops the writes when the test is off.
DeviceState DeviceState::Defaults(bool zEnabled, DWORD width, DWORD height) {
  DeviceState s;
  auto& r = s.renderStates;
  r[D3DRENDERSTATE_TEXTUREPERSPECTIVE] = 1;
  r[D3DRENDERSTATE_ZENABLE] = zEnabled ? D3DZB_TRUE : D3DZB_FALSE;
  r[D3DRENDERSTATE_FILLMODE] = D3DFILL_SOLID;
  r[D3DRENDERSTATE_SHADEMODE] = D3DSHADE_GOURAUD;
  r[D3DRENDERSTATE_ZWRITEENABLE] = 1;
  r[D3DRENDERSTATE_LASTPIXEL] = 1;
  r[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
  r[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
  r[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
  r[D3DRENDERSTATE_ZFUNC] = D3DCMP_LESSEQUAL;
  r[D3DRENDERSTATE_ALPHAFUNC] = D3DCMP_ALWAYS;
  // Stored as bits for FloatState to read back: 1.0f goes in as 0x3F800000, whereas a plain 1
  // would come back as a tiny number close to zero.
  r[D3DRENDERSTATE_FOGEND] = FloatBits(1.0f);
  r[D3DRENDERSTATE_FOGDENSITY] = FloatBits(1.0f);
  r[D3DRENDERSTATE_TEXTUREFACTOR] = 0xFFFFFFFFu;
  r[D3DRENDERSTATE_CLIPPING] = 1;
  r[D3DRENDERSTATE_LIGHTING] = 1;
  r[D3DRENDERSTATE_COLORVERTEX] = 1;
  r[D3DRENDERSTATE_LOCALVIEWER] = 1;
  for (int i = 0; i < static_cast<int>(kMaxTextureStages); ++i) SetStageDefaults(s.stageStates[i], i);
  s.world = s.view = s.projection = IdentityMatrix();
  s.viewport.dwWidth = width;
  s.viewport.dwHeight = height;
  return s;
}

VertexStageState MakeVertexStage(const DeviceState& s) {
  std::array<const D3DLIGHT7*, kMaxActiveLights> enabled{};
  int count = 0;
  // Enabled lights are taken in the order of the container until kMaxActiveLights is reached;
  // further ones are left out without an error.
  for (const auto& [index, slot] : s.lights) {
    if (slot.enabled && count < kMaxActiveLights) enabled[count++] = &slot.light;
  }
  VertexStageState v = MakeVertexStageState(s.world, s.view, s.projection, s.material, enabled.data(), count);
  const auto& r = s.renderStates;
  v.lighting = r[D3DRENDERSTATE_LIGHTING] != 0;
  v.specular = r[D3DRENDERSTATE_SPECULARENABLE] != 0;
  v.ambient = ColorFromD3D(r[D3DRENDERSTATE_AMBIENT]);
  // With fog disabled, fogMode keeps its initial value. With a linear table mode and an
  // exponential vertex mode both set, the linear one is used.
  if (r[D3DRENDERSTATE_FOGENABLE]) {
    // Table (pixel) fog takes precedence; both are evaluated from the view-space depth per vertex.
    DWORD mode = r[D3DRENDERSTATE_FOGTABLEMODE] != D3DFOG_NONE ? r[D3DRENDERSTATE_FOGTABLEMODE]
                                                                : r[D3DRENDERSTATE_FOGVERTEXMODE];
    v.fogMode = FogModeOf(mode);
  }
  v.fogStart = FloatState(s, D3DRENDERSTATE_FOGSTART);
  v.fogEnd = FloatState(s, D3DRENDERSTATE_FOGEND);
  v.fogDensity = FloatState(s, D3DRENDERSTATE_FOGDENSITY);
  return v;
}

ClipStageState MakeClipStage(const DeviceState& s) {
  ClipStageState c;
  c.viewport = s.viewport;
  // The scissor's right and bottom are inclusive, hence the -1: a viewport at x 0 with width 640
  // gives 0 to 639. Device::Clear uses exclusive edges for the same viewport.
  c.scissor = {static_cast<int>(s.viewport.dwX), static_cast<int>(s.viewport.dwY),
               static_cast<int>(s.viewport.dwX + s.viewport.dwWidth) - 1,
               static_cast<int>(s.viewport.dwY + s.viewport.dwHeight) - 1};
  DWORD cull = s.renderStates[D3DRENDERSTATE_CULLMODE];
  // Any value other than D3DCULL_CW and D3DCULL_NONE culls counter-clockwise triangles, which is
  // also the default.
  c.cull = cull == D3DCULL_CW ? CullMode::kClockwise : cull == D3DCULL_NONE ? CullMode::kNone : CullMode::kCounterClockwise;
  c.flatShade = s.renderStates[D3DRENDERSTATE_SHADEMODE] == D3DSHADE_FLAT;
  return c;
}

// Built anew for each draw, so a recorded draw keeps the state it was issued with. The stages hold
// pointers to the texture images, which must therefore stay in place and unchanged until the
// recording is filled in.
PixelState MakePixelState(const DeviceState& s, const std::array<const TextureImage*, 2>& textures) {
  const auto& r = s.renderStates;
  PixelState p;
  p.depthTest = r[D3DRENDERSTATE_ZENABLE] != D3DZB_FALSE;
  // Turning the depth test off also stops depth writes. To write depth without rejecting pixels,
  // the test stays on with D3DCMP_ALWAYS.
  p.depthWrite = p.depthTest && r[D3DRENDERSTATE_ZWRITEENABLE] != 0;
  p.depthFunc = CompareOf(r[D3DRENDERSTATE_ZFUNC]);
  p.alphaTest = r[D3DRENDERSTATE_ALPHATESTENABLE] != 0;
  p.alphaFunc = CompareOf(r[D3DRENDERSTATE_ALPHAFUNC]);
  // Clamped before narrowing to a byte: a reference of 300 becomes 255, where a bare cast would
  // wrap it to 44.
  p.alphaRef = static_cast<std::uint8_t>(std::min<DWORD>(r[D3DRENDERSTATE_ALPHAREF], 255));
  p.colorKey = r[D3DRENDERSTATE_COLORKEYENABLE] != 0;
  p.blend = r[D3DRENDERSTATE_ALPHABLENDENABLE] != 0;
  bool both = false;
  p.srcBlend = BlendOf(r[D3DRENDERSTATE_SRCBLEND], both);
  p.destBlend = BlendOf(r[D3DRENDERSTATE_DESTBLEND], both);
  if (both) {
    // The "both" factors set the destination to the inverse of the source.
    bool ignored;
    p.srcBlend = BlendOf(r[D3DRENDERSTATE_SRCBLEND], ignored);
    p.destBlend = p.srcBlend == BlendFactor::kSrcAlpha ? BlendFactor::kInvSrcAlpha : BlendFactor::kSrcAlpha;
  }
  // Either fog mode is enough, matching MakeVertexStage, which falls back to the vertex mode when
  // no table mode is set.
  p.fog = r[D3DRENDERSTATE_FOGENABLE] != 0 &&
          (r[D3DRENDERSTATE_FOGVERTEXMODE] != D3DFOG_NONE || r[D3DRENDERSTATE_FOGTABLEMODE] != D3DFOG_NONE);
  p.fogColor = r[D3DRENDERSTATE_FOGCOLOR] & 0x00FFFFFFu;
  // Needs lighting as well, because the accepted vertex format, D3DFVF_VERTEX, carries no specular
  // colour of its own.
  p.specular = r[D3DRENDERSTATE_SPECULARENABLE] != 0 && r[D3DRENDERSTATE_LIGHTING] != 0;
  p.flatShade = r[D3DRENDERSTATE_SHADEMODE] == D3DSHADE_FLAT;
  p.textureFactor = r[D3DRENDERSTATE_TEXTUREFACTOR];
  // Only the first two stages reach the pixels; state set on later ones is stored but not used
  // here. An unbound stage arrives with a null texture.
  for (int i = 0; i < 2; ++i) p.stages[i] = MakeStage(s.stageStates[i], i, textures[i]);
  return p;
}

}  // namespace d3d
