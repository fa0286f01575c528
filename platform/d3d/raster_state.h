// What the rasterizer draws into and with: the colour and depth targets, the textures in the
// sampler's own layout, and the pixel state of one draw call, reduced once per draw to plain
// values and stage choices so that no pixel loop ever looks at a render state.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/d3d/unkeyed_columns.h"

namespace d3d {

enum class ColorLayout : std::uint8_t { kRgb565, kRgb555, kXrgb8888 };

struct ColorTarget {
  std::uint8_t* bits = nullptr;
  std::int32_t pitch = 0;
  int width = 0, height = 0;
  ColorLayout layout = ColorLayout::kXrgb8888;
};

// 16-bit depth, or 32-bit words whose depth bits are `mask` (24 bits beside 8 stencil bits, or 32).
struct DepthTarget {
  std::uint8_t* bits = nullptr;
  std::int32_t pitch = 0;
  int bytesPerPixel = 0;
  std::uint32_t mask = 0;
};

// One mip level as packed 0xAARRGGBB texels; `keyed` marks texels equal to the source colour key
// (empty when the surface has none; otherwise followed by three bytes of padding),
// `unkeyedColumns` tells where in each row the unkeyed texels lie (built when keyed), and
// `texelPairs` holds the texels again as the fused pass reads them (see BuildTexelPairs;
// the top level of a texture whose sides are powers of two only).
struct TextureLevel {
  int width = 0, height = 0;
  std::vector<std::uint32_t> texels;
  std::vector<std::uint64_t> texelPairs;
  std::vector<std::uint8_t> keyed;
  UnkeyedColumns unkeyedColumns;
};

struct TextureImage {
  std::vector<TextureLevel> levels;
  bool hasColorKey = false;
};

enum class Filter : std::uint8_t { kPoint, kLinear };
enum class MipMode : std::uint8_t { kNone, kPoint, kLinear };
enum class Address : std::uint8_t { kWrap, kMirror, kClamp };

// Colour and alpha operations of a texture stage, as the combiner knows them.
enum class StageOp : std::uint8_t {
  kDisable, kSelectArg1, kSelectArg2, kModulate, kModulate2x, kModulate4x, kAdd, kAddSigned,
  kSubtract, kBlendDiffuseAlpha, kBlendTextureAlpha, kBlendCurrentAlpha
};
enum class StageArg : std::uint8_t { kDiffuse, kCurrent, kTexture, kTFactor, kSpecular };

struct StageState {
  StageOp colorOp = StageOp::kDisable, alphaOp = StageOp::kDisable;
  StageArg colorArg1 = StageArg::kTexture, colorArg2 = StageArg::kCurrent;
  StageArg alphaArg1 = StageArg::kTexture, alphaArg2 = StageArg::kCurrent;
  bool colorArg1Complement = false, colorArg2Complement = false;
  bool alphaArg1Complement = false, alphaArg2Complement = false;
  const TextureImage* texture = nullptr;  // null: the stage reads white
  Filter magFilter = Filter::kPoint, minFilter = Filter::kPoint;
  MipMode mipMode = MipMode::kNone;
  Address addressU = Address::kWrap, addressV = Address::kWrap;
};

enum class Compare : std::uint8_t { kNever, kLess, kEqual, kLessEqual, kGreater, kNotEqual, kGreaterEqual, kAlways };

// Blend factors in the device's numbering order (zero .. both-inverse-source-alpha).
enum class BlendFactor : std::uint8_t {
  kZero, kOne, kSrcColor, kInvSrcColor, kSrcAlpha, kInvSrcAlpha, kDestAlpha, kInvDestAlpha,
  kDestColor, kInvDestColor, kSrcAlphaSat
};

struct PixelState {
  bool depthTest = false, depthWrite = false;
  Compare depthFunc = Compare::kLessEqual;
  bool alphaTest = false;
  Compare alphaFunc = Compare::kAlways;
  std::uint8_t alphaRef = 0;
  bool colorKey = false;
  bool blend = false;
  BlendFactor srcBlend = BlendFactor::kOne, destBlend = BlendFactor::kZero;
  bool fog = false;
  std::uint32_t fogColor = 0;  // 0x00RRGGBB
  bool specular = false;
  bool flatShade = false;
  std::uint32_t textureFactor = 0xFFFFFFFFu;
  std::array<StageState, 2> stages;
};

}  // namespace d3d
