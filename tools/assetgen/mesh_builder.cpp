// Mesh building and the basic solids.
#include "tools/assetgen/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace assetgen {
namespace {

// Collects vertices and polygon faces, and builds the solids from them. Every face ends up in
// AddFace, which settles its winding from an outward direction, so the shape functions may list
// corners either way round. Flat shapes go through AddFlatPolygon and get separate vertices per
// face, which keeps their edges hard; the curved and soft ones add vertices themselves and share
// the indices between faces. Vertices are only ever appended, so an index stays valid once it has
// been returned.
Vec3 NewellNormal(const std::vector<Vec3>& p) {
  Vec3 n;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec3& a = p[i];
    // The modulo closes the polygon from the last point to the first. Each edge contributes, so a
    // few points in line do not spoil the direction; the length is twice the area and is left
    // unnormalised, since only the sign of a dot product is needed.
    const Vec3& b = p[(i + 1) % p.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

}  // namespace

std::uint32_t MeshBuilder::AddVertex(const MeshVertex& vertex) {
  vertices_.push_back(vertex);
  return static_cast<std::uint32_t>(vertices_.size() - 1);
}

// The indices must come from earlier AddVertex calls, and the outward vector needs only the right
// general direction, not unit length.
void MeshBuilder::AddFace(std::vector<std::uint32_t> indices, int material, Vec3 outward) {
  std::vector<Vec3> points;
  for (std::uint32_t i : indices) points.push_back(vertices_[i].position);
  // Newell's normal points the way cross(v1 - v0, v2 - v0) does for a convex polygon; it must
  // point out of the solid, which makes the winding clockwise when seen from outside.
  if (Dot(NewellNormal(points), outward) < 0) std::reverse(indices.begin(), indices.end());
  faces_.push_back(std::move(indices));
  materials_.push_back(static_cast<std::uint32_t>(material));
  // This is the highest slot used plus one, not the number of different slots: faces in slots 0
  // and 3 give 4.
  materialCount_ = std::max(materialCount_, material + 1);
}

void MeshBuilder::AddFlatPolygon(std::vector<Vec3> points, int material, Vec3 outward, float uSize, float vSize) {
  const Vec3 n = Normalize(outward);
  // Texture axes on the face's plane: ground-like faces use x and z, walls their horizontal
  // direction and the height.
  Vec3 uAxis, vAxis;
  // Normals within about 45 degrees of vertical count as ground. This also keeps the cross product
  // below well away from zero length, which it would have for a normal straight up or down.
  if (std::fabs(n.y) > 0.7f) {
    uAxis = {1, 0, 0}, vAxis = {0, 0, 1};
  } else {
    // The v axis points down, so v falls as height rises. A wall facing -z gets a u axis of -x,
    // one facing +z gets +x.
    uAxis = Normalize(Cross({0, 1, 0}, n)), vAxis = {0, -1, 0};
  }
  std::vector<std::uint32_t> indices;
  for (const Vec3& p : points) indices.push_back(AddVertex({p, n, Dot(p, uAxis) / uSize, Dot(p, vAxis) / vSize}));
  AddFace(std::move(indices), material, n);
}

int MeshBuilder::TriangleCount() const {
  int total = 0;
  // A fan over n corners makes n - 2 triangles, so a quad counts as 2; the max keeps a face with
  // fewer than two corners from lowering the total.
  for (const auto& face : faces_) total += std::max(0, static_cast<int>(face.size()) - 2);
  return total;
}

void AddBox(MeshBuilder& mesh, Vec3 lo, Vec3 hi, int material, float texel, bool withBottom) {
  const float x[2] = {lo.x, hi.x}, y[2] = {lo.y, hi.y}, z[2] = {lo.z, hi.z};
  // Each index picks the low (0) or high (1) end of its axis. Without the bottom a box has 5
  // faces, 20 vertices and 10 triangles.
  auto corner = [&](int i, int j, int k) { return Vec3{x[i], y[j], z[k]}; };
  mesh.AddFlatPolygon({corner(0, 0, 0), corner(0, 1, 0), corner(1, 1, 0), corner(1, 0, 0)}, material, {0, 0, -1}, texel, texel);
  mesh.AddFlatPolygon({corner(0, 0, 1), corner(0, 1, 1), corner(1, 1, 1), corner(1, 0, 1)}, material, {0, 0, 1}, texel, texel);
  mesh.AddFlatPolygon({corner(0, 0, 0), corner(0, 1, 0), corner(0, 1, 1), corner(0, 0, 1)}, material, {-1, 0, 0}, texel, texel);
  mesh.AddFlatPolygon({corner(1, 0, 0), corner(1, 1, 0), corner(1, 1, 1), corner(1, 0, 1)}, material, {1, 0, 0}, texel, texel);
  mesh.AddFlatPolygon({corner(0, 1, 0), corner(1, 1, 0), corner(1, 1, 1), corner(0, 1, 1)}, material, {0, 1, 0}, texel, texel);
  if (withBottom)
    mesh.AddFlatPolygon({corner(0, 0, 0), corner(1, 0, 0), corner(1, 0, 1), corner(0, 0, 1)}, material, {0, -1, 0}, texel, texel);
}

namespace {

// Outward normal of outline edge i (from point i to i + 1), in the x-y plane.
Vec3 EdgeNormal(const std::vector<Vec3>& outline, std::size_t i, Vec3 centre) {
  const Vec3 a = outline[i], b = outline[(i + 1) % outline.size()];
  Vec3 out = Normalize(Cross(b - a, {0, 0, 1}));
  // The cross product gives one of the two perpendiculars, depending on which way the outline
  // runs. Comparing it with the direction from the centre to the edge's midpoint picks the outer
  // one, which is reliable because the outline is convex.
  return Dot(out, (a + b) * 0.5f - centre) < 0 ? out * -1 : out;
}

}  // namespace

void AddPrism(MeshBuilder& mesh, const std::vector<Vec3>& outline, float z0, float z1, int faceMaterial,
              int sideMaterial, float faceTexel, float sideTexel) {
  const std::size_t n = outline.size();
  std::vector<Vec3> front, back;
  Vec3 centre;
  for (const Vec3& p : outline) {
    front.push_back({p.x, p.y, z0}), back.push_back({p.x, p.y, z1});
    // The mean of the points lies inside a convex outline, as EdgeNormal needs.
    centre = centre + p * (1.f / n);
  }
  mesh.AddFlatPolygon(front, faceMaterial, {0, 0, -1}, faceTexel, faceTexel);
  mesh.AddFlatPolygon(back, faceMaterial, {0, 0, 1}, faceTexel, faceTexel);
  std::vector<Vec3> edge(n);
  std::vector<float> along(n + 1, 0);  // perimeter position of each point, for the texture
  for (std::size_t i = 0; i < n; ++i) {
    edge[i] = EdgeNormal(outline, i, centre);
    const Vec3 d = outline[(i + 1) % n] - outline[i];
    along[i + 1] = along[i] + std::sqrt(Dot(d, d));
  }
  // Where the outline bends gently (an arc) the sides share vertices with an averaged normal, so
  // the curve shades smoothly; at sharp corners each side keeps its own.
  constexpr float kSmoothCos = 0.64f;
  // One slot per outline point and end (0 for z0, 1 for z1); UINT32_MAX marks a shared vertex that
  // has not been added yet.
  std::vector<std::array<std::uint32_t, 2>> shared(n, {UINT32_MAX, UINT32_MAX});
  auto corner = [&](std::size_t point, std::size_t side, float s, int end) {
    const std::size_t prev = (point + n - 1) % n;
    // The limit is an angle of about 50 degrees between neighbouring sides: a regular octagon (45
    // degrees, cosine 0.71) is smoothed, a hexagon (60 degrees, cosine 0.5) is not. A side facing
    // down is left out of the averaging because it is never drawn and would tilt its neighbours'
    // normals.
    const bool smooth = Dot(edge[prev], edge[point]) > kSmoothCos && edge[prev].y > -0.99f && edge[point].y > -0.99f;
    const Vec3 p{outline[point].x, outline[point].y, end ? z1 : z0};
    const float v = (end ? z1 : z0) / sideTexel;
    if (!smooth) return mesh.AddVertex({p, edge[side], s / sideTexel, v});
    // The first side to reach this point adds the vertex, and the second one gets the same index
    // back.
    if (shared[point][end] == UINT32_MAX)
      shared[point][end] = mesh.AddVertex({p, Normalize(edge[prev] + edge[point]), along[point] / sideTexel, v});
    return shared[point][end];
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (edge[i].y < -0.99f) continue;  // the bottom of an upright outline sits in the ground
    const std::size_t j = (i + 1) % n;
    const float sEnd = j == 0 ? along[n] : along[j];
    mesh.AddFace({corner(i, i, along[i], 0), corner(j, i, sEnd, 0), corner(j, i, sEnd, 1), corner(i, i, along[i], 1)},
                 sideMaterial, edge[i]);
  }
}

void AddSoftPrism(MeshBuilder& mesh, const std::vector<Vec3>& outline, float z0, float z1, int faceMaterial,
                  int sideMaterial, float faceTexel) {
  const std::size_t n = outline.size();
  Vec3 centre;
  for (const Vec3& p : outline) centre = centre + p * (1.f / n);
  std::vector<Vec3> edge(n);
  for (std::size_t i = 0; i < n; ++i) edge[i] = EdgeNormal(outline, i, centre);
  std::vector<std::uint32_t> front, back;
  for (std::size_t i = 0; i < n; ++i) {
    // The sum of both neighbouring side normals points outward at the corner. At length 0.4
    // against the end normal's 1, it leans the result by about 22 degrees.
    const Vec3 rim = Normalize(edge[(i + n - 1) % n] + edge[i]) * 0.4f;  // a little of the sides
    const Vec3 p = outline[i];
    // These are the axes AddFlatPolygon picks for walls facing along z: u follows -x at the front
    // and, with the sign flipped below, +x at the back.
    const float u = -p.x / faceTexel, v = -p.y / faceTexel;
    front.push_back(mesh.AddVertex({{p.x, p.y, z0}, Normalize(rim + Vec3{0, 0, -1}), u, v}));
    back.push_back(mesh.AddVertex({{p.x, p.y, z1}, Normalize(rim + Vec3{0, 0, 1}), -u, v}));
  }
  // The index lists are passed as copies. AddFace may reverse its own, while the side loop below
  // still needs entry i to belong to outline point i.
  mesh.AddFace(front, faceMaterial, {0, 0, -1});
  mesh.AddFace(back, faceMaterial, {0, 0, 1});
  for (std::size_t i = 0; i < n; ++i) {
    if (edge[i].y < -0.99f) continue;  // the bottom sits in the ground
    const std::size_t j = (i + 1) % n;
    mesh.AddFace({front[i], front[j], back[j], back[i]}, sideMaterial, edge[i]);
  }
}

void AddSoftBox(MeshBuilder& mesh, Vec3 lo, Vec3 hi, int material, float texel) {
  // Eight vertices serve all faces, where AddBox uses 20. The lower edge faces straight down, so
  // the box has no bottom face.
  AddSoftPrism(mesh, {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}}, lo.z, hi.z, material, material, texel);
}

void AddTaperedShaft(MeshBuilder& mesh, Vec3 base, float bottom, float top, float height, int material, float texel) {
  const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
  // Side i spans corners i and j, the last one wrapping round to corner 0. No face is made for the
  // underside.
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const Vec3 a = base + Vec3{sx[i] * bottom, 0, sz[i] * bottom}, b = base + Vec3{sx[j] * bottom, 0, sz[j] * bottom};
    const Vec3 c = base + Vec3{sx[j] * top, height, sz[j] * top}, d = base + Vec3{sx[i] * top, height, sz[i] * top};
    const Vec3 out = Normalize({(sx[i] + sx[j]) * height, bottom - top, (sz[i] + sz[j]) * height});
    mesh.AddFlatPolygon({a, b, c, d}, material, out, texel, texel);
  }
  const Vec3 t = base + Vec3{0, height, 0};
  mesh.AddFlatPolygon({t + Vec3{-top, 0, -top}, t + Vec3{top, 0, -top}, t + Vec3{top, 0, top}, t + Vec3{-top, 0, top}},
                      material, {0, 1, 0}, texel, texel);
}

void AddPyramid(MeshBuilder& mesh, Vec3 base, float half, float height, int material, float texel) {
  const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
  const Vec3 apex = base + Vec3{0, height, 0};
  // Each side is a separate triangle with its own copy of the apex, 12 vertices in all, so the
  // four ridges stay sharp.
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const Vec3 a = base + Vec3{sx[i] * half, 0, sz[i] * half}, b = base + Vec3{sx[j] * half, 0, sz[j] * half};
    const Vec3 out = Normalize({(sx[i] + sx[j]) * height, half, (sz[i] + sz[j]) * height});
    mesh.AddFlatPolygon({a, b, apex}, material, out, texel, texel);
  }
}

void AddCylinder(MeshBuilder& mesh, float cx, float cz, float radius, float y0, float y1, int segments, int material,
                 float texel) {
  std::vector<std::uint32_t> ring0, ring1;
  for (int s = 0; s <= segments; ++s) {  // the seam repeats the first column for the texture
    const float a = 6.2831853f * s / segments;
    const Vec3 n{std::cos(a), 0, std::sin(a)};
    // The arc length around the side, so the texture keeps its scale. The repeated column has the
    // position of the first but u for a full turn; sharing one column would squeeze the whole
    // texture backwards into the last segment.
    const float u = radius * a / texel;
    ring0.push_back(mesh.AddVertex({{cx + n.x * radius, y0, cz + n.z * radius}, n, u, -y0 / texel}));
    ring1.push_back(mesh.AddVertex({{cx + n.x * radius, y1, cz + n.z * radius}, n, u, -y1 / texel}));
  }
  for (int s = 0; s < segments; ++s) {
    // The angle of the segment's middle, used only to settle the winding; shading comes from the
    // vertex normals.
    const float a = 6.2831853f * (s + 0.5f) / segments;
    mesh.AddFace({ring0[s], ring0[s + 1], ring1[s + 1], ring1[s]}, material, {std::cos(a), 0, std::sin(a)});
  }
  // The cap needs its own vertices because those of the side have horizontal normals. With 8
  // segments the cylinder has 18 side vertices and 8 for the cap.
  std::vector<Vec3> cap;
  for (int s = 0; s < segments; ++s) {
    const float a = 6.2831853f * s / segments;
    cap.push_back({cx + std::cos(a) * radius, y1, cz + std::sin(a) * radius});
  }
  mesh.AddFlatPolygon(cap, material, {0, 1, 0}, texel, texel);
}

}  // namespace assetgen
