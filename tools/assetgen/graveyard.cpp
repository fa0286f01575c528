// GRAVEYARD: the scene as a binary X file. Materials are written once at the top and referenced by
// name from the meshes (the door's material stands inline); frames nest Ground, Walls, Mausoleum
// and one frame per grave under the root.
//
// The scene loader mirrors every frame transform in z (it negates _13, _23, _31, _32 and _43) but
// takes vertex positions as they are. Frames are therefore stored mirrored the same way, which the
// loader undoes, so the graveyard appears exactly as built here.
#include <string>

#include "tools/assetgen/assets.h"
#include "tools/assetgen/graveyard_scene.h"
#include "tools/assetgen/xfile_writer.h"

namespace assetgen {
namespace {

void WriteMaterialBody(XBinaryWriter& x, const MaterialDef& m) {
  const float data[11] = {m.diffuse[0], m.diffuse[1], m.diffuse[2], m.diffuse[3], m.power, m.specular[0],
                          m.specular[1], m.specular[2], m.emissive[0], m.emissive[1], m.emissive[2]};
  x.Floats(data);
  if (m.texture) {
    x.Begin("TextureFilename");
    x.String(m.texture);
    x.End();
  }
}

void WriteMaterial(XBinaryWriter& x, const MaterialDef& m, bool named) {
  x.Begin("Material", named ? m.name : "");
  WriteMaterialBody(x, m);
  x.End();
}

// Face records: count, then the indices of each face.
std::vector<std::uint32_t> FaceList(const MeshBuilder& mesh) {
  std::vector<std::uint32_t> list = {static_cast<std::uint32_t>(mesh.Faces().size())};
  for (const auto& face : mesh.Faces()) {
    list.push_back(static_cast<std::uint32_t>(face.size()));
    list.insert(list.end(), face.begin(), face.end());
  }
  return list;
}

void WriteMesh(XBinaryWriter& x, const SceneMesh& scene) {
  const MeshBuilder& mesh = scene.mesh;
  const auto count = static_cast<std::uint32_t>(mesh.Vertices().size());
  std::vector<float> positions, normals, coords;
  for (const MeshVertex& v : mesh.Vertices()) {
    positions.insert(positions.end(), {v.position.x, v.position.y, v.position.z});
    normals.insert(normals.end(), {v.normal.x, v.normal.y, v.normal.z});
    coords.insert(coords.end(), {v.u, v.v});
  }
  const std::vector<std::uint32_t> faces = FaceList(mesh);
  x.Begin("Mesh", scene.name);
  x.Integers(std::vector<std::uint32_t>{count});
  x.Floats(positions);
  x.Integers(faces);
  x.Begin("MeshNormals");
  x.Integers(std::vector<std::uint32_t>{count});
  x.Floats(normals);
  x.Integers(faces);  // vertex normals are indexed like the positions
  x.End();
  x.Begin("MeshTextureCoords");
  x.Integers(std::vector<std::uint32_t>{count});
  x.Floats(coords);
  x.End();
  x.Begin("MeshMaterialList");
  std::vector<std::uint32_t> list = {static_cast<std::uint32_t>(scene.slots.size()),
                                     static_cast<std::uint32_t>(mesh.Faces().size())};
  list.insert(list.end(), mesh.FaceMaterials().begin(), mesh.FaceMaterials().end());
  x.Integers(list);
  for (MaterialId id : scene.slots) {
    const MaterialDef& m = SceneMaterials()[id];
    if (m.shared) x.Reference(m.name);
    else WriteMaterial(x, m, false);
  }
  x.End();
  x.End();
}

// The loader's z mirror, applied in advance: S * M * S with S = diag(1, 1, -1, 1).
std::vector<float> StoredMatrix(const Matrix4& m) {
  std::vector<float> out(m.m, m.m + 16);
  for (int i : {2, 6, 8, 9, 11, 14}) out[i] = -out[i];
  return out;
}

void WriteFrame(XBinaryWriter& x, const SceneFrame& frame) {
  x.Begin("Frame", frame.name);
  x.Begin("FrameTransformMatrix");
  x.Floats(StoredMatrix(frame.matrix));
  x.End();
  for (const SceneMesh& mesh : frame.meshes) WriteMesh(x, mesh);
  for (const SceneFrame& child : frame.children) WriteFrame(x, child);
  x.End();
}

}  // namespace

Bytes MakeGraveyardX() {
  XBinaryWriter x;
  x.Begin("Header");
  x.Integers(std::vector<std::uint32_t>{1, 0, 1});
  x.End();
  for (const MaterialDef& m : SceneMaterials())
    if (m.shared) WriteMaterial(x, m, true);
  SceneFrame root{"Graveyard", {}, {}, {}};
  root.children.push_back(MakeTerrainFrame());
  root.children.push_back(MakeWallsFrame());
  root.children.push_back(MakeMausoleumFrame());
  root.children.push_back(MakeGravesFrame());
  WriteFrame(x, root);
  return x.Take();
}

}  // namespace assetgen
