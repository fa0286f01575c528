// TWDirectObject: builds its mesh in Start, in a fixed order of events, and draws it in Render.
#include "wdx/direct_object.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/d3d/d3d.h"
#include "wdx/host.h"

namespace wdx {

namespace {

int CheckedCount(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) {
    throw std::length_error("TWDirectObject - the segment counts give more than 2^31 vertices or indices");
  }
  return static_cast<int>(value);
}

}  // namespace

TWDirectObject::TWDirectObject(app::TComponent* owner) : app::TComponent(owner) { Start(nullptr); }

void TWDirectObject::Start(TWDirectX* host) {
  host_ = host;
  built_ = false;
  Vertices.clear();
  OnBeforeConstruct(this);
  ComputeCounts();
  if (host_ == nullptr) return;
  // assign keeps the arrays' capacity, so rebuilding a mesh of the same size allocates nothing.
  Vertices.assign(static_cast<std::size_t>(numVertices_), TD3DVertex{});
  Indices.clear();
  if (indexed_) Indices.assign(static_cast<std::size_t>(numIndices_), 0);
  Generate();
  FinishVertices();
  built_ = true;
  OnAfterConstruct(this);
}

void TWDirectObject::Stop() {
  built_ = false;
  Vertices.clear();
}

void TWDirectObject::Rebuild() {
  Stop();
  Start(host_);
}

void TWDirectObject::Render() {
  if (!built_ || host_ == nullptr || !host_->D3DDevice) return;
  // Event handlers may have resized the public arrays, and with AutoRebuild off the counts can
  // run ahead of them: never hand the device more elements than the arrays hold.
  const auto vertexCount = static_cast<win::DWORD>(std::min<std::size_t>(Vertices.size(), numVertices_));
  if (indexed_) {
    const auto indexCount = static_cast<win::DWORD>(std::min<std::size_t>(Indices.size(), numIndices_));
    host_->D3DDevice->DrawIndexedPrimitive(d3d::D3DPT_TRIANGLELIST, d3d::D3DFVF_VERTEX, Vertices.data(), vertexCount,
                                           Indices.data(), indexCount, d3d::D3DDP_WAIT);
  } else {
    host_->D3DDevice->DrawPrimitive(d3d::D3DPT_TRIANGLELIST, d3d::D3DFVF_VERTEX, Vertices.data(), vertexCount, 0);
  }
}

void TWDirectObject::SetObjectType(TWDirectObjectType value) {
  if (value == objectType_) return;
  objectType_ = value;
  Changed();
}

void TWDirectObject::SetIndexed(bool value) {
  if (value == indexed_) return;
  indexed_ = value;
  Changed();
}

void TWDirectObject::SetNumTriangles(int value) {
  if (objectType_ != dxotUserDefined || value < 1 || 3 * std::int64_t{value} > 65535 || value == numTriangles_) return;
  numTriangles_ = value;
  numIndices_ = 3 * value;
  Changed();
}

void TWDirectObject::SetNumVertices(int value) {
  if (objectType_ != dxotUserDefined || value < 1 || value > 65535 || value == numVertices_) return;
  numVertices_ = value;
  Changed();
}

void TWDirectObject::SetShapeFloat(float& field, float value) {
  if (value == field) return;
  field = value;
  Changed();
}

void TWDirectObject::SetSegments(int& field, int value) {
  if (value <= 0) value = 1;
  if (value == field) return;
  field = value;
  Changed();
}

void TWDirectObject::Changed() {
  if (AutoRebuild || Designing()) Rebuild();
}

void TWDirectObject::ComputeCounts() {
  if (objectType_ == dxotUserDefined) {
    // The application's counts stand; a list of separate triangles needs three vertices each.
    if (!indexed_) numVertices_ = 3 * numTriangles_;
    numIndices_ = 3 * numTriangles_;
    return;
  }
  const std::int64_t triangles = ShapeTriangleCount(objectType_, shape_);
  numTriangles_ = CheckedCount(triangles);
  numVertices_ = CheckedCount(indexed_ ? ShapeIndexedVertexCount(objectType_, shape_) : 3 * triangles);
  numIndices_ = CheckedCount(3 * triangles);
}

void TWDirectObject::Generate() {
  if (objectType_ == dxotUserDefined) {
    OnSetData(this);
    return;
  }
  MeshWriter writer{Vertices, Indices, indexed_, 0, 0, scratch_};
  GenerateShape(objectType_, shape_, writer);
}

// Normal flip first, then the application's deformer, so the deformer sees the final normals.
void TWDirectObject::FinishVertices() {
  if (NegativeNormal) {
    for (TD3DVertex& v : Vertices) {
      v.nx = -v.nx;
      v.ny = -v.ny;
      v.nz = -v.nz;
    }
  }
  if (!OnCalcPoint) return;
  // By index: the handler may touch the array itself.
  for (std::size_t i = 0; i < Vertices.size(); ++i) OnCalcPoint(this, Vertices[i]);
}

}  // namespace wdx
