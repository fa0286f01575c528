// Mesh generators of the procedural objects. Arithmetic runs in double and every stored value
// (step widths, accumulated angles, vertex fields) is rounded to a 32-bit float where it is stored.
#include "wdx/object_shapes.h"

#include <cmath>
#include <numbers>

namespace wdx {

namespace {

float Store(double value) { return static_cast<float>(value); }

enum Axis : int { kX = 0, kY = 1, kZ = 2 };

float Component(const D3DVECTOR& v, int axis) { return axis == kX ? v.x : axis == kY ? v.y : v.z; }

void SetComponent(D3DVECTOR& v, int axis, float value) { (axis == kX ? v.x : axis == kY ? v.y : v.z) = value; }

int Segments(const ShapeParams& p, int axis) {
  return axis == kX ? p.segmentsX : axis == kY ? p.segmentsY : p.segmentsZ;
}

// One axis-aligned plane: i runs along iAxis, j along jAxis, the third coordinate is fixed at
// position ± size. Order A and order B are the two corner orders that make the plane wind
// clockwise seen from the side its normal points to.
struct PlaneSpec {
  int iAxis, jAxis, fixedAxis;
  int side;  // -1: position - size, +1: position + size; also the normal's sign
  bool tuFromFactor;  // tu = TF - i*du instead of i*du
  bool orderA;
};

PlaneSpec PlaneOf(TWDirectObjectType type) {
  switch (type) {
    case dxotPlaneXY: return {kX, kY, kZ, -1, true, true};
    case dxotPlaneXY2: return {kX, kY, kZ, +1, true, false};
    case dxotPlaneXZ: return {kX, kZ, kY, -1, false, false};
    case dxotPlaneXZ2: return {kX, kZ, kY, +1, true, true};
    case dxotPlaneZY: return {kZ, kY, kX, -1, false, false};
    default: return {kZ, kY, kX, +1, true, true};  // dxotPlaneZY2
  }
}

bool IsPlane(TWDirectObjectType type) { return type >= dxotPlaneXY && type <= dxotPlaneZY2; }

std::int64_t PlaneTriangles(TWDirectObjectType type, const ShapeParams& p) {
  const PlaneSpec s = PlaneOf(type);
  return 2 * std::int64_t{Segments(p, s.iAxis)} * Segments(p, s.jAxis);
}

std::int64_t PlaneGridSize(TWDirectObjectType type, const ShapeParams& p) {
  const PlaneSpec s = PlaneOf(type);
  return (std::int64_t{Segments(p, s.iAxis)} + 1) * (std::int64_t{Segments(p, s.jAxis)} + 1);
}

constexpr TWDirectObjectType kCubeFaces[6] = {dxotPlaneXY, dxotPlaneXY2, dxotPlaneZY,
                                              dxotPlaneZY2, dxotPlaneXZ, dxotPlaneXZ2};

void FillPlaneGrid(const PlaneSpec& s, const ShapeParams& p, std::vector<TD3DVertex>& grid) {
  const int si = Segments(p, s.iAxis), sj = Segments(p, s.jAxis);
  const double tf = p.textureFactor;
  const float du = Store(tf / si), dv = Store(tf / sj);
  const float di = Store(2.0 * Component(p.size, s.iAxis) / si);
  const float dj = Store(2.0 * Component(p.size, s.jAxis) / sj);
  const double iStart = double(Component(p.position, s.iAxis)) - Component(p.size, s.iAxis);
  const double jStart = double(Component(p.position, s.jAxis)) - Component(p.size, s.jAxis);
  D3DVECTOR position, normal;
  SetComponent(position, s.fixedAxis,
               Store(double(Component(p.position, s.fixedAxis)) + s.side * double(Component(p.size, s.fixedAxis))));
  SetComponent(normal, s.fixedAxis, float(s.side));
  grid.assign(std::size_t(si + 1) * std::size_t(sj + 1), TD3DVertex{});
  for (int i = 0; i <= si; ++i) {
    for (int j = 0; j <= sj; ++j) {
      SetComponent(position, s.iAxis, Store(iStart + i * double(di)));
      SetComponent(position, s.jAxis, Store(jStart + j * double(dj)));
      const float tu = s.tuFromFactor ? Store(tf - i * double(du)) : Store(i * double(du));
      grid[std::size_t(si + 1) * j + i] = MakeVertex(position, normal, tu, Store(j * double(dv)));
    }
  }
}

// Writes one triangle, as three indices into the shape's own vertices or as three vertex copies.
void EmitTriangle(MeshWriter& out, std::uint16_t base, const std::vector<TD3DVertex>& shape, std::size_t a,
                  std::size_t b, std::size_t c) {
  for (std::size_t corner : {a, b, c}) {
    if (out.indexed) {
      // Indices are 16-bit; beyond 65536 vertices they wrap by design.
      out.indices[out.indexCount++] = static_cast<std::uint16_t>(base + corner);
    } else {
      out.vertices[out.vertexCount++] = shape[corner];
    }
  }
}

// Copies the shape's vertices when indexed; returns the index base (the running vertex counter
// at entry, taken as 16 bits).
std::uint16_t BeginShape(MeshWriter& out, const std::vector<TD3DVertex>& shape) {
  const auto base = static_cast<std::uint16_t>(out.vertexCount);
  if (out.indexed) {
    for (const TD3DVertex& v : shape) out.vertices[out.vertexCount++] = v;
  }
  return base;
}

void GeneratePlane(TWDirectObjectType type, const ShapeParams& p, MeshWriter& out) {
  const PlaneSpec s = PlaneOf(type);
  FillPlaneGrid(s, p, out.scratch);
  const std::uint16_t base = BeginShape(out, out.scratch);
  const std::size_t row = std::size_t(Segments(p, s.iAxis)) + 1;
  for (int i = 0; i < Segments(p, s.iAxis); ++i) {
    for (int j = 0; j < Segments(p, s.jAxis); ++j) {
      const std::size_t v00 = row * j + i, v10 = v00 + 1, v01 = v00 + row, v11 = v01 + 1;
      if (s.orderA) {
        EmitTriangle(out, base, out.scratch, v00, v11, v10);
        EmitTriangle(out, base, out.scratch, v00, v01, v11);
      } else {
        EmitTriangle(out, base, out.scratch, v00, v10, v11);
        EmitTriangle(out, base, out.scratch, v00, v11, v01);
      }
    }
  }
}

// The rings of the ellipsoid or tube, poles included: vertex 0 is the north pole, the last one the
// south pole, ring r column s sits at 1 + r*(S+1) + s.
void FillRings(const ShapeParams& p, bool tube, std::vector<TD3DVertex>& ring) {
  const int columns = p.segmentsX, rings = p.segmentsZ;
  const std::size_t count = std::size_t(columns + 1) * std::size_t(rings + 1) + 2;
  const double tf = p.textureFactor;
  const D3DVECTOR c = p.position, size = p.size;
  ring.assign(count, TD3DVertex{});
  ring.front() = MakeVertex({c.x, c.y, Store(double(c.z) + size.z)}, {0, 0, 1}, 0, 0);
  ring.back() = MakeVertex({c.x, c.y, Store(double(c.z) - size.z)}, {0, 0, -1}, 0, p.textureFactor);
  const float dTheta = Store(std::numbers::pi / (rings + 2)), dPhi = Store(2 * std::numbers::pi / columns);
  float theta = dTheta;
  for (int r = 0; r <= rings; ++r) {
    const float tv = Store(tf * theta / std::numbers::pi);
    const float rho = tube ? 1.0f : Store(std::sin(double(theta)));
    const float zeta = tube ? Store(2 * (1 - double(r) / rings) - 1) : Store(std::cos(double(theta)));
    float phi = 0;
    for (int s = 0; s <= columns; ++s) {
      const D3DVECTOR n{Store(rho * std::sin(double(phi))), Store(-rho * std::cos(double(phi))), zeta};
      const D3DVECTOR position{Store(c.x + double(size.x) * n.x), Store(c.y + double(size.y) * n.y),
                               Store(c.z + double(size.z) * zeta)};
      ring[1 + std::size_t(r) * (columns + 1) + s] = MakeVertex(position, n, Store((1 - double(s) / columns) * tf), tv);
      phi = Store(double(phi) + dPhi);  // accumulated, so its rounding error grows as the original's did
    }
    theta = Store(double(theta) + dTheta);
  }
}

void GenerateRound(const ShapeParams& p, bool tube, MeshWriter& out) {
  FillRings(p, tube, out.scratch);
  const std::uint16_t base = BeginShape(out, out.scratch);
  const std::size_t columns = std::size_t(p.segmentsX), rings = std::size_t(p.segmentsZ);
  const std::size_t last = out.scratch.size() - 1;
  for (std::size_t s = 0; s < columns; ++s) EmitTriangle(out, base, out.scratch, 0, 1 + s, 2 + s);
  for (std::size_t r = 0; r < rings; ++r) {
    for (std::size_t s = 0; s < columns; ++s) {
      const std::size_t a = 1 + r * (columns + 1) + s, c = a + columns + 1;
      EmitTriangle(out, base, out.scratch, a, c, c + 1);
      EmitTriangle(out, base, out.scratch, a, c + 1, a + 1);
    }
  }
  for (std::size_t s = 0; s < columns; ++s) EmitTriangle(out, base, out.scratch, last, last - 1 - s, last - 2 - s);
}

}  // namespace

std::int64_t ShapeTriangleCount(TWDirectObjectType type, const ShapeParams& p) {
  if (IsPlane(type)) return PlaneTriangles(type, p);
  if (type == dxotEllipse || type == dxotTube) return 2 * std::int64_t{p.segmentsX} * (std::int64_t{p.segmentsZ} + 1);
  std::int64_t total = 0;
  for (TWDirectObjectType face : kCubeFaces) total += PlaneTriangles(face, p);
  return total;
}

std::int64_t ShapeIndexedVertexCount(TWDirectObjectType type, const ShapeParams& p) {
  if (IsPlane(type)) return PlaneGridSize(type, p);
  if (type == dxotEllipse || type == dxotTube) {
    return (std::int64_t{p.segmentsX} + 1) * (std::int64_t{p.segmentsZ} + 1) + 2;
  }
  std::int64_t total = 0;
  for (TWDirectObjectType face : kCubeFaces) total += PlaneGridSize(face, p);
  return total;
}

void GenerateShape(TWDirectObjectType type, const ShapeParams& p, MeshWriter& out) {
  if (IsPlane(type)) {
    GeneratePlane(type, p, out);
  } else if (type == dxotEllipse || type == dxotTube) {
    GenerateRound(p, type == dxotTube, out);
  } else if (type == dxotCube) {
    for (TWDirectObjectType face : kCubeFaces) GeneratePlane(face, p, out);
  }
}

}  // namespace wdx
