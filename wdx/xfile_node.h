// TCD3DFileObject: one node of a loaded X-file scene, a frame (a transform over its children) or a
// mesh (vertices, a 16-bit triangle list grouped by material, up to 16 materials with textures).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wdx/common/dx_math.h"
#include "wdx/xfile_blocks.h"

namespace wdx {

class TWDirectX;

inline constexpr int kMeshMaterialSlots = 16;

struct TMeshMaterialData {
  D3DMATERIAL7 Material;
  std::string TextureName;  // registry key of the texture; empty for none
  int IndexCount = 0;       // indices drawn with this material
};

class TCD3DFileObject {
 public:
  // host may be null (a scene read without a host: nothing is logged, no textures are touched).
  TCD3DFileObject(TWDirectX* host, std::string name);
  // Destroys the subtree and the later siblings, then removes this node's texture names from the
  // host's registry, whether or not this scene created them.
  ~TCD3DFileObject();
  TCD3DFileObject(const TCD3DFileObject&) = delete;
  TCD3DFileObject& operator=(const TCD3DFileObject&) = delete;

  void SetMeshGeometry(const std::vector<D3DVECTOR>& positions, const FaceList& faces);
  // Fan-triangulates faces [first, first + count) into the index range of material slot m.
  void AddFace(int m, const FaceList& faces, std::size_t first, std::size_t count);
  void SetNormals(const std::vector<D3DVECTOR>& normals);
  void SetTextureCoords(const std::vector<TexCoord>& coords);
  void ComputeNormals();
  void SetMaterialSlot(int slot, const D3DMATERIAL7& material, const std::string& textureName);
  void SetMatrix(const D3DMATRIX& m) { Matrix = m; }
  void AddChild(std::unique_ptr<TCD3DFileObject> node);
  void AddSibling(std::unique_ptr<TCD3DFileObject> node);
  // Draws this node, its subtree and its later siblings: pass 0 the opaque meshes, pass 1 the
  // meshes with a translucent material.
  void Render(int pass) const;

  TWDirectX* Host;
  std::unique_ptr<TCD3DFileObject> NextSibling;
  std::unique_ptr<TCD3DFileObject> FirstChild;
  std::string Name;
  D3DMATRIX Matrix = IdentityMatrix;
  bool IsMesh = false;
  int VertexCount = 0;
  int FaceCount = 0;  // face records of the file's mesh, before triangulation
  std::vector<TD3DVertex> Vertices;
  std::uint32_t IndexTotal = 0;
  std::vector<std::uint16_t> Indices;
  int MaterialCount = 0;
  std::array<TMeshMaterialData, kMeshMaterialSlots> Materials;
  bool Transparent = false;

 private:
  void Trace(const std::string& text) const;
  bool FitsVertices(std::uint16_t a, std::uint16_t b, std::uint16_t c) const;
  void RenderMesh(int pass) const;
  void RenderFrame(int pass) const;
};

}  // namespace wdx
