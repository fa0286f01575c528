// Checked views of the X-file data blocks the scene loader reads (Mesh, MeshMaterialList,
// MeshNormals, MeshTextureCoords, Material, TextureFilename, FrameTransformMatrix). Every count is
// checked against the bytes of the block; a block too short for its counts gives nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "wdx/common/dx_math.h"

namespace wdx {

// The face records of a Mesh (a count n, then n vertex indices), copied out of the block.
class FaceList {
 public:
  std::size_t Count() const { return starts_.empty() ? 0 : starts_.size() - 1; }
  std::span<const std::uint32_t> Face(std::size_t k) const {
    return std::span(indices_).subspan(starts_[k], starts_[k + 1] - starts_[k]);
  }
  // Triangle-list indices of a fan triangulation: 3·(n − 2) per face of n >= 3 indices.
  std::uint64_t FanIndexCount() const;

  void Add(std::span<const std::uint32_t> face);

 private:
  std::vector<std::uint32_t> indices_;
  std::vector<std::size_t> starts_;
};

struct TexCoord {
  float u = 0, v = 0;
};

struct MeshBlock {
  std::vector<D3DVECTOR> positions;
  FaceList faces;
};

struct MaterialListBlock {
  std::uint32_t materialCount = 0;
  std::vector<std::uint32_t> faceIndexes;
};

struct MaterialBlock {
  d3d::D3DCOLORVALUE faceColor;
  float power = 0;
  float specular[3] = {};
  float emissive[3] = {};
};

std::optional<MeshBlock> ParseMeshBlock(std::span<const std::uint8_t> block);
std::optional<MaterialListBlock> ParseMaterialListBlock(std::span<const std::uint8_t> block);
// The normals of MeshNormals (the face normals that follow are not read).
std::optional<std::vector<D3DVECTOR>> ParseNormalsBlock(std::span<const std::uint8_t> block);
// The (u, v) pairs of MeshTextureCoords.
std::optional<std::vector<TexCoord>> ParseTextureCoordsBlock(std::span<const std::uint8_t> block);
std::optional<MaterialBlock> ParseMaterialBlock(std::span<const std::uint8_t> block);
// The text a TextureFilename's string member points to.
std::optional<std::string> ParseTextureFilenameBlock(std::span<const std::uint8_t> block);
// A FrameTransformMatrix of exactly 64 bytes, turned from the file's right-handed frame into the
// device's left-handed one (z mirrored): _13, _23, _31, _32 and _43 change sign.
std::optional<D3DMATRIX> ParseFrameMatrixBlock(std::span<const std::uint8_t> block);

}  // namespace wdx
