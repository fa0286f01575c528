// TCD3DFileObject: building a node's geometry, its normals and materials, and drawing the tree.
#include "wdx/xfile_node.h"

#include <algorithm>
#include <cmath>

#include "platform/d3d/d3d.h"
#include "wdx/host.h"

namespace wdx {

// Holds one scene node and draws the tree it heads. Nodes own their first child and next sibling,
// so the tree is a chain of siblings at each level. A mesh is filled in steps: SetMeshGeometry
// sizes the arrays, AddFace packs triangles into one index list ordered by material slot, and
// ComputeNormals reads that list. The IndexCount of each slot is the only record of where its
// range lies, so AddFace and RenderMesh both find a range by adding up the counts before it.
TCD3DFileObject::TCD3DFileObject(TWDirectX* host, std::string name) : Host(host), Name(std::move(name)) {
  // ParseMesh puts faces in slot 0 when a mesh has no material list, so that slot needs a material
  // from the start.
  InitMaterial(Materials[0].Material, 1, 1, 1, 1);
}

TCD3DFileObject::~TCD3DFileObject() {
  FirstChild.reset();
  // Siblings are released last one first, as a recursive release would, but without recursing
  // once per sibling: a long chain must not exhaust the stack.
  std::vector<std::unique_ptr<TCD3DFileObject>> chain;
  // Each node gives up its sibling link before it is stored, so destroying it cannot reach the
  // next one. For siblings A, B, C the vector then releases C, B, A.
  for (auto next = std::move(NextSibling); next;) {
    auto after = std::move(next->NextSibling);
    chain.push_back(std::move(next));
    next = std::move(after);
  }
  while (!chain.empty()) chain.pop_back();
  // Host is a plain pointer used during destruction, so the host must outlive the tree.
  if (Host == nullptr) return;
  for (int slot = 0; slot < std::min(MaterialCount, kMeshMaterialSlots); ++slot) {
    Host->DestroySurface(Materials[std::size_t(slot)].TextureName);
  }
}

void TCD3DFileObject::Trace(const std::string& text) const {
  if (Host != nullptr && Host->LogType == dxlogAll) Host->WriteLog(text);
}

// Call once per node and before AddFace: the slots' IndexCount values are not reset here.
void TCD3DFileObject::SetMeshGeometry(const std::vector<D3DVECTOR>& positions, const FaceList& faces) {
  Trace("TCD3DFileObject.SetMeshGeometry( Vertices:" + std::to_string(positions.size()) +
        ",Faces:" + std::to_string(faces.Count()) + ")");
  VertexCount = static_cast<int>(positions.size());
  FaceCount = static_cast<int>(faces.Count());
  Vertices.assign(positions.size(), TD3DVertex{});
  for (std::size_t i = 0; i < positions.size(); ++i) {
    Vertices[i].x = positions[i].x, Vertices[i].y = positions[i].y, Vertices[i].z = positions[i].z;
  }
  // This is the room AddFace may fill. A face of n corners makes n - 2 triangles, so a quad and a
  // triangle need 6 + 3 = 9 indices.
  IndexTotal = static_cast<std::uint32_t>(faces.FanIndexCount());
  Trace("TCD3DFileObject.SetMeshGeometry( Indices:" + std::to_string(IndexTotal) + ")");
  Indices.assign(IndexTotal, 0);
  IsMesh = true;
}

// A triangle is stored only when its 16-bit indices name vertices of this mesh: a file's
// out-of-range index would otherwise make the device and ComputeNormals read past the vertices.
bool TCD3DFileObject::FitsVertices(std::uint16_t a, std::uint16_t b, std::uint16_t c) const {
  return a < VertexCount && b < VertexCount && c < VertexCount;
}

void TCD3DFileObject::AddFace(int m, const FaceList& faces, std::size_t first, std::size_t count) {
  Trace("TCD3DFileObject.AddFace (Material:" + std::to_string(m) + ", NumFaces:" + std::to_string(count) + ")");
  // Faces of materials beyond the 16 slots are left out of the mesh; their room in the index list
  // stays zero.
  if (m < 0 || m >= kMeshMaterialSlots) return;
  MaterialCount = std::max(MaterialCount, m + 1);
  std::size_t p = 0;
  // The sum includes slot m itself, so p is the end of its range and new triangles are appended.
  // With 36 indices in slot 0 and 6 in slot 1, a call for slot 1 writes from 42, while one for
  // slot 0 would write from 36, over slot 1. Callers therefore go through the slots in ascending
  // order.
  for (int slot = 0; slot <= m; ++slot) p += static_cast<std::size_t>(Materials[std::size_t(slot)].IndexCount);
  for (std::size_t k = first; k < first + count && k < faces.Count(); ++k) {
    const std::span<const std::uint32_t> a = faces.Face(k);
    // Every triangle shares corner 0: the face 4, 7, 9, 2 gives 4, 7, 9 and 4, 9, 2. Faces with
    // fewer than three corners give none, and adding to corner instead of subtracting from the
    // size avoids unsigned wrap on an empty face.
    for (std::size_t corner = 1; corner + 1 < a.size(); ++corner) {
      const auto i0 = static_cast<std::uint16_t>(a[0]), i1 = static_cast<std::uint16_t>(a[corner]),
                 i2 = static_cast<std::uint16_t>(a[corner + 1]);
      // Only this triangle is dropped. Since p and IndexCount do not move, the next one closes the
      // gap and the range stays contiguous.
      if (p + 3 > IndexTotal || !FitsVertices(i0, i1, i2)) continue;
      Indices[p] = i0, Indices[p + 1] = i1, Indices[p + 2] = i2;
      p += 3;
      Materials[std::size_t(m)].IndexCount += 3;
    }
  }
  // Not an error by itself: when faces are added one at a time, the list is still partly filled
  // after the earlier calls.
  if (p != IndexTotal) Trace("TCD3DFileObject.AddFace (IndicesCount" + std::to_string(p) + ")");
}

void TCD3DFileObject::SetNormals(const std::vector<D3DVECTOR>& normals) {
  for (std::size_t i = 0; i < Vertices.size() && i < normals.size(); ++i) {
    Vertices[i].nx = normals[i].x, Vertices[i].ny = normals[i].y, Vertices[i].nz = normals[i].z;
  }
}

void TCD3DFileObject::SetTextureCoords(const std::vector<TexCoord>& coords) {
  for (std::size_t i = 0; i < Vertices.size() && i < coords.size(); ++i) {
    Vertices[i].tu = coords[i].u, Vertices[i].tv = coords[i].v;
  }
}

// Sums the unit normals of the triangles around each vertex and scales the sum to length 1. As
// each normal is normalized before adding, a large triangle counts no more than a small one.
void TCD3DFileObject::ComputeNormals() {
  std::vector<D3DVECTOR> sums(Vertices.size());
  auto position = [&](std::uint16_t i) { return MakeVector(Vertices[i].x, Vertices[i].y, Vertices[i].z); };
  for (std::size_t t = 0; t + 2 < Indices.size(); t += 3) {
    const std::uint16_t i0 = Indices[t], i1 = Indices[t + 1], i2 = Indices[t + 2];
    if (!FitsVertices(i0, i1, i2)) continue;
    const D3DVECTOR p0 = position(i0), p1 = position(i1), p2 = position(i2);
    // The winding order sets the direction: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and the
    // reverse order gives (0,0,-1).
    const D3DVECTOR n = VecNormalize(VecCross(VecSub(p1, p0), VecSub(p2, p1)));
    // A zero-area triangle (the unused tail of the index list included) has no direction; its NaN
    // would spoil the normals of every vertex it touches.
    if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) continue;
    for (std::uint16_t i : {i0, i1, i2}) sums[i] = VecAdd(sums[i], n);
  }
  for (std::size_t i = 0; i < Vertices.size(); ++i) {
    // A vertex without triangles, or whose normals cancel out, such as (0,0,1) and (0,0,-1), has
    // no usable sum and gets (0,0,1) instead of a division by almost zero.
    const D3DVECTOR sum = VecLength(sums[i]) < 0.1f ? MakeVector(0, 0, 1) : sums[i];
    const D3DVECTOR n = VecNormalize(sum);
    Vertices[i].nx = n.x, Vertices[i].ny = n.y, Vertices[i].nz = n.z;
  }
}

void TCD3DFileObject::SetMaterialSlot(int slot, const D3DMATERIAL7& material, const std::string& textureName) {
  if (slot < 0 || slot >= kMeshMaterialSlots) return;
  Materials[std::size_t(slot)].Material = material;
  Materials[std::size_t(slot)].TextureName = textureName;
  // The flag is per mesh and is not cleared here, so one translucent material moves all slots of
  // the mesh to pass 1.
  if (!(material.diffuse.a >= 1.0f)) Transparent = true;  // NaN counts as translucent
}

// Takes ownership and appends at the end, so children are drawn in the order they were added.
void TCD3DFileObject::AddChild(std::unique_ptr<TCD3DFileObject> node) {
  if (!FirstChild) {
    FirstChild = std::move(node);
  } else {
    FirstChild->AddSibling(std::move(node));
  }
}

void TCD3DFileObject::AddSibling(std::unique_ptr<TCD3DFileObject> node) {
  TCD3DFileObject* last = this;
  while (last->NextSibling) last = last->NextSibling.get();
  last->NextSibling = std::move(node);
}

void TCD3DFileObject::Render(int pass) const {
  // Siblings in a loop, children by recursion: the reader bounds the nesting depth.
  for (const TCD3DFileObject* node = this; node != nullptr; node = node->NextSibling.get()) {
    if (node->IsMesh) {
      node->RenderMesh(pass);
    } else if (node->FirstChild) {
      node->RenderFrame(pass);
    }
  }
}

void TCD3DFileObject::RenderMesh(int pass) const {
  d3d::IDirect3DDevice7* device = Host != nullptr ? Host->D3DDevice.Get() : nullptr;
  if (device == nullptr || int(Transparent) != pass) return;
  std::size_t start = 0;
  for (int slot = 0; slot < std::min(MaterialCount, kMeshMaterialSlots); ++slot) {
    const TMeshMaterialData& data = Materials[std::size_t(slot)];
    // An empty slot has no range, so skipping it leaves start right: with counts 6, 0, 12, slot 2
    // begins at index 6.
    if (data.IndexCount <= 0) continue;
    win::ComPtr<ddraw::IDirectDrawSurface7> texture;
    if (!data.TextureName.empty()) Host->GetSurfaceByName(data.TextureName, texture);
    // Also called with null, so that a slot without a texture does not inherit the one set for the
    // slot before.
    device->SetTexture(0, texture.Get());
    D3DMATERIAL7 material = data.Material;
    device->SetMaterial(&material);
    // The device reads the arrays only; its interface takes them as plain pointers.
    auto* vertices = const_cast<TD3DVertex*>(Vertices.data());
    auto* indices = const_cast<std::uint16_t*>(Indices.data()) + start;
    device->DrawIndexedPrimitive(d3d::D3DPT_TRIANGLELIST, d3d::D3DFVF_VERTEX, vertices,
                                 static_cast<win::DWORD>(VertexCount), indices,
                                 static_cast<win::DWORD>(data.IndexCount), 0);
    start += static_cast<std::size_t>(data.IndexCount);
  }
}

void TCD3DFileObject::RenderFrame(int pass) const {
  d3d::IDirect3DDevice7* device = Host != nullptr ? Host->D3DDevice.Get() : nullptr;
  if (device == nullptr) return;
  D3DMATRIX saved;
  device->GetTransform(d3d::D3DTRANSFORMSTATE_WORLD, &saved);
  // The frame's own transform first, then the parent's.
  D3DMATRIX world = MatrixMultiply(saved, Matrix);
  device->SetTransform(d3d::D3DTRANSFORMSTATE_WORLD, &world);
  FirstChild->Render(pass);
  // Puts the parent's transform back, so the next sibling does not start from this frame's.
  device->SetTransform(d3d::D3DTRANSFORMSTATE_WORLD, &saved);
}

}  // namespace wdx

