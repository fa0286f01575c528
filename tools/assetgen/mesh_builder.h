// Building meshes for the graveyard: vertices with normals and texture coordinates, polygon faces
// with a material each, and the solid shapes the scene is made of. Coordinates are the scene's
// own, left-handed (x right, y up, z away from the camera's side); a face's vertices run clockwise
// seen from outside, so that cross(v1 - v0, v2 - v0) points out of the solid.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
};
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline Vec3 Normalize(Vec3 v) {
  const float len = std::sqrt(Dot(v, v));
  return len > 0 ? v * (1 / len) : Vec3{0, 1, 0};
}

struct MeshVertex {
  Vec3 position, normal;
  float u = 0, v = 0;
};

class MeshBuilder {
 public:
  std::uint32_t AddVertex(const MeshVertex& vertex);
  // A polygon of existing vertices (convex, as the loader fans it out from its first vertex);
  // reversed when its winding disagrees with `outward`.
  void AddFace(std::vector<std::uint32_t> indices, int material, Vec3 outward);
  // A flat convex polygon with its own vertices: face normal, texture coordinates projected on
  // the face's plane with `texelSize` scene units per texture repeat.
  void AddFlatPolygon(std::vector<Vec3> points, int material, Vec3 outward, float uSize, float vSize);

  const std::vector<MeshVertex>& Vertices() const { return vertices_; }
  const std::vector<std::vector<std::uint32_t>>& Faces() const { return faces_; }
  const std::vector<std::uint32_t>& FaceMaterials() const { return materials_; }
  int MaterialCount() const { return materialCount_; }
  int TriangleCount() const;

 private:
  std::vector<MeshVertex> vertices_;
  std::vector<std::vector<std::uint32_t>> faces_;
  std::vector<std::uint32_t> materials_;
  int materialCount_ = 0;
};

// Solids. `material` is the slot of the faces; `side` that of the side faces where it differs.
void AddBox(MeshBuilder& mesh, Vec3 lo, Vec3 hi, int material, float texel, bool withBottom = false);
// A convex outline in the x-y plane (any order), extruded from z0 to z1: front, back and sides.
void AddPrism(MeshBuilder& mesh, const std::vector<Vec3>& outline, float z0, float z1, int faceMaterial,
              int sideMaterial, float faceTexel, float sideTexel);
// The same solid with one ring of vertices per end, shared by the end face and the sides: half
// the vertices, at the price of normals that lean a little towards the sides at the rims. Good
// for thin slabs, whose sides are only a few pixels wide on screen.
void AddSoftPrism(MeshBuilder& mesh, const std::vector<Vec3>& outline, float z0, float z1, int faceMaterial,
                  int sideMaterial, float faceTexel);
// A box built the same way (outline in x-y, extruded in z).
void AddSoftBox(MeshBuilder& mesh, Vec3 lo, Vec3 hi, int material, float texel);
// A four-sided shaft standing on `base`, narrowing from half-width `bottom` to `top` over `height`
// (with its top face).
void AddTaperedShaft(MeshBuilder& mesh, Vec3 base, float bottom, float top, float height, int material, float texel);
// A four-sided pyramid standing on `base` with the given half-width and height.
void AddPyramid(MeshBuilder& mesh, Vec3 base, float half, float height, int material, float texel);
// A smooth upright cylinder with its top cap.
void AddCylinder(MeshBuilder& mesh, float cx, float cz, float radius, float y0, float y1, int segments, int material,
                 float texel);

}  // namespace assetgen
