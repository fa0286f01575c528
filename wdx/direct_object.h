// TWDirectObject: a component that generates a triangle mesh (box, planes, ellipsoid, tube or one the
// application fills), lets the application deform its vertices, and draws it with one device call.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/app/component.h"
#include "wdx/hosted_component.h"
#include "wdx/object_shapes.h"
#include "wdx/types.h"

namespace wdx {

class TWDirectX;

class TWDirectObject : public app::TComponent, public THostedComponent {
 public:
  explicit TWDirectObject(app::TComponent* owner);

  // The build: counts only while there is no host, the whole mesh once there is one.
  HostedKind Kind() const override { return HostedKind::Object; }
  void Start(TWDirectX* host) override;
  void Stop() override;
  void Rebuild();
  // Draws the mesh as a triangle list through the host's device; the caller has set world matrix,
  // material and texture.
  void Render();

  TWDirectX* Host() const { return host_; }
  bool Built() const { return built_; }

  TWDirectObjectType ObjectType() const { return objectType_; }
  void SetObjectType(TWDirectObjectType value);
  bool Indexed() const { return indexed_; }
  void SetIndexed(bool value);
  float PositionX() const { return shape_.position.x; }
  float PositionY() const { return shape_.position.y; }
  float PositionZ() const { return shape_.position.z; }
  void SetPositionX(float value) { SetShapeFloat(shape_.position.x, value); }
  void SetPositionY(float value) { SetShapeFloat(shape_.position.y, value); }
  void SetPositionZ(float value) { SetShapeFloat(shape_.position.z, value); }
  // Half-extents; a negative value becomes 0.
  float SizeX() const { return shape_.size.x; }
  float SizeY() const { return shape_.size.y; }
  float SizeZ() const { return shape_.size.z; }
  void SetSizeX(float value) { SetShapeFloat(shape_.size.x, value < 0 ? 0.0f : value); }
  void SetSizeY(float value) { SetShapeFloat(shape_.size.y, value < 0 ? 0.0f : value); }
  void SetSizeZ(float value) { SetShapeFloat(shape_.size.z, value < 0 ? 0.0f : value); }
  // Subdivisions; a value <= 0 becomes 1.
  int SegmentsX() const { return shape_.segmentsX; }
  int SegmentsY() const { return shape_.segmentsY; }
  int SegmentsZ() const { return shape_.segmentsZ; }
  void SetSegmentsX(int value) { SetSegments(shape_.segmentsX, value); }
  void SetSegmentsY(int value) { SetSegments(shape_.segmentsY, value); }
  void SetSegmentsZ(int value) { SetSegments(shape_.segmentsZ, value); }
  float TextureFactor() const { return shape_.textureFactor; }
  void SetTextureFactor(float value) { SetShapeFloat(shape_.textureFactor, value); }

  int NumTriangles() const { return numTriangles_; }
  int NumVertices() const { return numVertices_; }
  int NumIndices() const { return numIndices_; }
  // Only a user-defined mesh takes counts from the application.
  void SetNumTriangles(int value);
  void SetNumVertices(int value);
  void SetNumIndices(int) {}

  bool AutoRebuild = true;
  bool NegativeNormal = false;
  TSomeEvent OnBeforeConstruct, OnSetData, OnAfterConstruct;
  TCalcPointEvent OnCalcPoint;

  // The generated mesh; OnSetData handlers of a user-defined mesh write into them.
  std::vector<TD3DVertex> Vertices;
  std::vector<std::uint16_t> Indices;

 private:
  void SetShapeFloat(float& field, float value);
  void SetSegments(int& field, int value);
  void Changed();
  void ComputeCounts();
  void Generate();
  void FinishVertices();

  TWDirectX* host_ = nullptr;
  bool built_ = false;
  TWDirectObjectType objectType_ = dxotCube;
  bool indexed_ = false;
  ShapeParams shape_;
  int numTriangles_ = 0, numVertices_ = 0, numIndices_ = 0;
  std::vector<TD3DVertex> scratch_;
};

}  // namespace wdx
