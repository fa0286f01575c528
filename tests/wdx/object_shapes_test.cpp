// Procedural objects: counts, vertex layout, corner orders, texture coordinates and winding.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/wdx/component_fixture.h"
#include "wdx/direct_object.h"

namespace wdx {
namespace {

using testing::ComponentTest;

// The tests build procedural objects through Make and compare their vertex and index lists with
// layouts worked out by hand. Make returns an object that has already been started, so a test can
// read its lists at once, while a test that changes a property afterwards must call Rebuild
// itself. Triangle hides the difference between indexed and plain lists, which lets one winding
// check serve both. Most expected values are small whole numbers or halves that a float holds
// exactly, hence the plain equality checks.
class ObjectShapes : public ComponentTest {
 protected:
  // The object is handed to the fixture's owner, so the tests keep only a reference and do not
  // delete it. Each call makes a separate object, and earlier references stay usable while later
  // ones are built.
  TWDirectObject& Make(TWDirectObjectType type, int sx, int sy, int sz, bool indexed) {
    auto* object = new TWDirectObject(&owner);
    // Switched off before the setters run, so the geometry is built once by Start and not after
    // each property.
    object->AutoRebuild = false;
    object->SetObjectType(type);
    object->SetSegmentsX(sx);
    object->SetSegmentsY(sy);
    object->SetSegmentsZ(sz);
    object->SetIndexed(indexed);
    object->Start(&host);
    return *object;
  }

  // The corners of triangle t, through the index list when indexed.
  static std::array<TD3DVertex, 3> Triangle(const TWDirectObject& o, int t) {
    std::array<TD3DVertex, 3> corners;
    for (int k = 0; k < 3; ++k) {
      // Both lists hold three consecutive entries per triangle, so triangle 2 starts at entry 6.
      const std::size_t n = std::size_t(3 * t + k);
      // The at() calls throw on a bad index, so a wrong list ends the test instead of reading
      // beyond the vector.
      corners[std::size_t(k)] = o.Indexed() ? o.Vertices.at(o.Indices.at(n)) : o.Vertices.at(n);
    }
    return corners;
  }
};

struct CountCase {
  TWDirectObjectType type;
  int sx, sy, sz;
  int triangles, indexedVertices;
};

TEST_F(ObjectShapes, CountsOfEveryShape) {
  // For the 2, 3, 4 cube the triangles are 2 * 2 * (2*3 + 2*4 + 3*4) = 104 and the shared vertices
  // 2 * (3*4 + 3*5 + 4*5) = 94. Round shapes have sz + 1 rings of sx + 1 vertices plus two poles:
  // 4 and 2 give 3 * 5 + 2 = 17 vertices, and 16 side triangles plus 4 in each cap make 24.
  const CountCase cases[] = {
      {dxotCube, 1, 1, 1, 12, 24},      {dxotCube, 2, 3, 4, 104, 94},       {dxotPlaneXY, 2, 3, 4, 12, 12},
      {dxotPlaneXY2, 2, 3, 4, 12, 12},  {dxotPlaneXZ, 2, 3, 4, 16, 15},     {dxotPlaneXZ2, 2, 3, 4, 16, 15},
      {dxotPlaneZY, 2, 3, 4, 24, 20},   {dxotPlaneZY2, 2, 3, 4, 24, 20},    {dxotEllipse, 4, 1, 2, 24, 17},
      {dxotTube, 4, 9, 2, 24, 17},      {dxotEllipse, 3, 1, 1, 12, 10},
  };
  for (const CountCase& c : cases) {
    for (bool indexed : {false, true}) {
      TWDirectObject& o = Make(c.type, c.sx, c.sy, c.sz, indexed);
      SCOPED_TRACE(::testing::Message() << "type " << c.type << " indexed " << indexed);
      EXPECT_EQ(o.NumTriangles(), c.triangles);
      EXPECT_EQ(o.NumIndices(), 3 * c.triangles);
      EXPECT_EQ(o.NumVertices(), indexed ? c.indexedVertices : 3 * c.triangles);
      EXPECT_EQ(o.Vertices.size(), std::size_t(o.NumVertices()));
      // NumIndices reports three per triangle in both modes, but the list itself is filled only
      // when indexed, so the count must not be used as the list's size.
      EXPECT_EQ(o.Indices.size(), indexed ? std::size_t(o.NumIndices()) : 0u);
      for (std::uint16_t index : o.Indices) EXPECT_LT(index, o.NumVertices());
    }
  }
}

TEST_F(ObjectShapes, PlaneXYLayout) {
  TWDirectObject& o = Make(dxotPlaneXY, 1, 1, 1, true);
  // Each row is x, y, z, tu, tv. The x coordinate runs fastest, and tu falls from 1 to 0 as x
  // rises.
  const float expected[4][5] = {{-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0}, {-1, 1, -1, 1, 1}, {1, 1, -1, 0, 1}};
  ASSERT_EQ(o.Vertices.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const TD3DVertex& v = o.Vertices[std::size_t(i)];
    EXPECT_EQ(v.x, expected[i][0]);
    EXPECT_EQ(v.y, expected[i][1]);
    EXPECT_EQ(v.z, expected[i][2]);
    EXPECT_EQ(v.tu, expected[i][3]);
    EXPECT_EQ(v.tv, expected[i][4]);
    EXPECT_EQ(v.nx, 0);
    EXPECT_EQ(v.ny, 0);
    EXPECT_EQ(v.nz, -1);
  }
  // Both triangles share the diagonal from vertex 0 to vertex 3. Their corner order makes them
  // clockwise when seen from -z, the side the normal points to.
  EXPECT_EQ(o.Indices, (std::vector<std::uint16_t>{0, 3, 1, 0, 2, 3}));
}

struct PlaneCase {
  TWDirectObjectType type;
  D3DVECTOR normal;
  std::vector<std::uint16_t> indices;  // one quad
  // It is 1 where the texture is mirrored along the first grid axis, so that tu starts at its
  // highest value, and 0 where tu rises from the first vertex.
  float tuOfFirstVertex;
};

TEST_F(ObjectShapes, PlaneTableOfFacingsOrdersAndTextureCoordinates) {
  // The order 0, 1, 3 turns from the first grid axis to the second, so the axes decide which way
  // it faces: x cross y is +z for PlaneXY2, x cross z is -y for PlaneXZ and z cross y is -x for
  // PlaneZY. The three opposite planes need the reversed order 0, 3, 1.
  const PlaneCase cases[] = {
      {dxotPlaneXY, {0, 0, -1}, {0, 3, 1, 0, 2, 3}, 1}, {dxotPlaneXY2, {0, 0, 1}, {0, 1, 3, 0, 3, 2}, 1},
      {dxotPlaneXZ, {0, -1, 0}, {0, 1, 3, 0, 3, 2}, 0}, {dxotPlaneXZ2, {0, 1, 0}, {0, 3, 1, 0, 2, 3}, 1},
      {dxotPlaneZY, {-1, 0, 0}, {0, 1, 3, 0, 3, 2}, 0}, {dxotPlaneZY2, {1, 0, 0}, {0, 3, 1, 0, 2, 3}, 1},
  };
  for (const PlaneCase& c : cases) {
    SCOPED_TRACE(c.type);
    TWDirectObject& o = Make(c.type, 1, 1, 1, true);
    EXPECT_EQ(o.Indices, c.indices);
    EXPECT_EQ(o.Vertices[0].tu, c.tuOfFirstVertex);
    for (const TD3DVertex& v : o.Vertices) {
      EXPECT_EQ(v.nx, c.normal.x);
      EXPECT_EQ(v.ny, c.normal.y);
      EXPECT_EQ(v.nz, c.normal.z);
      // The fixed coordinate sits on the side the normal points to.
      EXPECT_EQ(v.x * c.normal.x + v.y * c.normal.y + v.z * c.normal.z, 1);
    }
  }
}

TEST_F(ObjectShapes, PlaneUsesPositionSizeAndTextureFactor) {
  TWDirectObject& o = Make(dxotPlaneXZ, 2, 1, 1, true);
  o.SetPositionX(10), o.SetPositionY(20), o.SetPositionZ(30);
  // Sizes are half extents measured from the position: x runs from 10 - 4 = 6 to 10 + 4 = 14.
  o.SetSizeX(4), o.SetSizeY(5), o.SetSizeZ(6);
  o.SetTextureFactor(3);
  // Needed because Make turned AutoRebuild off; the lists would otherwise still describe the
  // object as it was at Start.
  o.Rebuild();
  // Grid (3 x 2): x from 6 by 4, z from 24 by 12, y fixed at 20 - 5; tu = i*TF/2, tv = j*TF.
  ASSERT_EQ(o.Vertices.size(), 6u);
  // Rows are three vertices long, so the index is j * 3 + i = 1 * 3 + 2 = 5.
  const TD3DVertex& corner = o.Vertices[5];  // i = 2, j = 1
  EXPECT_EQ(corner.x, 14);
  EXPECT_EQ(corner.y, 15);
  EXPECT_EQ(corner.z, 36);
  EXPECT_EQ(corner.tu, 3);
  EXPECT_EQ(corner.tv, 3);
  EXPECT_EQ(o.Vertices[1].tu, 1.5f);
}

TEST_F(ObjectShapes, CubeFacesFollowEachOtherWithOffsetIndices) {
  TWDirectObject& o = Make(dxotCube, 1, 1, 1, true);
  // Faces -z, +z, -x, +x, -y, +y, four vertices each.
  const D3DVECTOR normals[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
  for (std::size_t face = 0; face < 6; ++face) {
    EXPECT_EQ(o.Vertices[4 * face].nx, normals[face].x);
    EXPECT_EQ(o.Vertices[4 * face].ny, normals[face].y);
    EXPECT_EQ(o.Vertices[4 * face].nz, normals[face].z);
    for (std::size_t k = 0; k < 6; ++k) {
      // Each face numbers its corners from its own base, 4 * face. Without that offset all six
      // faces would draw the vertices of the first one.
      EXPECT_GE(o.Indices[6 * face + k], 4 * face);
      EXPECT_LT(o.Indices[6 * face + k], 4 * face + 4);
    }
  }
}

TEST_F(ObjectShapes, EveryTriangleFacesOutward) {
  for (TWDirectObjectType type : {dxotCube, dxotPlaneXY, dxotPlaneXZ, dxotPlaneZY, dxotPlaneXY2, dxotPlaneXZ2,
                                  dxotPlaneZY2, dxotEllipse, dxotTube}) {
    for (bool indexed : {false, true}) {
      TWDirectObject& o = Make(type, 3, 2, 4, indexed);
      for (int t = 0; t < o.NumTriangles(); ++t) {
        const auto c = Triangle(o, t);
        const D3DVECTOR p0{c[0].x, c[0].y, c[0].z}, p1{c[1].x, c[1].y, c[1].z}, p2{c[2].x, c[2].y, c[2].z};
        // Corner normals differ on the round shapes, so their sum stands for the triangle. Only
        // the sign of the dot product matters, and the sum needs no normalising.
        const D3DVECTOR n{c[0].nx + c[1].nx + c[2].nx, c[0].ny + c[1].ny + c[2].ny, c[0].nz + c[1].nz + c[2].nz};
        // Clockwise seen from the normal's side in a left-handed frame.
        EXPECT_GT(VecDot(VecCross(VecSub(p1, p0), VecSub(p2, p0)), n), 0) << "type " << type << " triangle " << t;
      }
    }
  }
}

TEST_F(ObjectShapes, EllipsoidRingsAndPoles) {
  TWDirectObject& o = Make(dxotEllipse, 4, 1, 2, true);
  o.SetPositionX(1), o.SetPositionY(2), o.SetPositionZ(3);
  o.SetSizeX(10), o.SetSizeY(20), o.SetSizeZ(30);
  o.SetTextureFactor(2);
  o.Rebuild();
  ASSERT_EQ(o.Vertices.size(), 17u);
  const TD3DVertex& north = o.Vertices[0];
  EXPECT_EQ(north.z, 33);
  EXPECT_EQ(north.nz, 1);
  // The south pole follows the north pole and three rings of five: 1 + 3 * 5 = 16.
  const TD3DVertex& south = o.Vertices[16];
  EXPECT_EQ(south.z, -27);
  EXPECT_EQ(south.nz, -1);
  EXPECT_EQ(south.tv, 2);
  // The poles are not rings, so two segments in z split the half circle into four steps and the
  // first ring lies one step down. That also gives tv = 2 * 1/4 = 0.5.
  const TD3DVertex& first = o.Vertices[1];  // theta = pi/4, phi = 0
  EXPECT_NEAR(first.x, 1, 1e-6);
  EXPECT_NEAR(first.y, 2 - 20 * std::sqrt(0.5), 1e-5);
  EXPECT_NEAR(first.z, 3 + 30 * std::sqrt(0.5), 1e-5);
  EXPECT_EQ(first.tu, 2);
  EXPECT_FLOAT_EQ(first.tv, 0.5f);
  // Column S repeats column 0's position with tu 0.
  const TD3DVertex& seam = o.Vertices[5];
  // The seam is compared with a tolerance because the sine and cosine of a rounded full turn need
  // not equal those of zero.
  EXPECT_NEAR(seam.x, first.x, 1e-5);
  EXPECT_NEAR(seam.y, first.y, 1e-5);
  EXPECT_EQ(seam.tu, 0);
  // The north cap starts the index list: (0, 1, 2).
  EXPECT_EQ(o.Indices[0], 0);
  EXPECT_EQ(o.Indices[1], 1);
  EXPECT_EQ(o.Indices[2], 2);
}

TEST_F(ObjectShapes, TubeRingsAreEvenlySpacedAndCapsFlat) {
  TWDirectObject& o = Make(dxotTube, 4, 1, 2, true);
  const float zetas[3] = {1, 0, -1};
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t s = 0; s <= 4; ++s) {
      // Vertex 0 is the centre of the top cap, and each ring takes five places because its first
      // column is repeated at the seam.
      const TD3DVertex& v = o.Vertices[1 + r * 5 + s];
      EXPECT_EQ(v.z, zetas[r]);
      EXPECT_EQ(v.nz, zetas[r]);
      EXPECT_NEAR(v.x * v.x + v.y * v.y, 1, 1e-6);  // rho is 1, the normal is not normalised
    }
  }
  // The cap centres share the z of the outermost rings, which is what makes the caps flat.
  EXPECT_EQ(o.Vertices[0].z, 1);
  EXPECT_EQ(o.Vertices[16].z, -1);
}

TEST_F(ObjectShapes, SegmentsYDoesNotChangeRoundShapes) {
  for (TWDirectObjectType type : {dxotEllipse, dxotTube}) {
    TWDirectObject& a = Make(type, 5, 1, 3, true);
    TWDirectObject& b = Make(type, 5, 7, 3, true);
    EXPECT_EQ(a.NumTriangles(), b.NumTriangles());
    ASSERT_EQ(a.Vertices.size(), b.Vertices.size());
    // This compares bits and not values, so even a zero of the other sign would count as a
    // difference.
    EXPECT_EQ(std::memcmp(a.Vertices.data(), b.Vertices.data(), a.Vertices.size() * sizeof(TD3DVertex)), 0);
    EXPECT_EQ(a.Indices, b.Indices);
  }
}

TEST_F(ObjectShapes, IndicesWrapAt16BitsBeyond65536Vertices) {
  TWDirectObject& o = Make(dxotPlaneXY, 300, 300, 1, true);
  ASSERT_EQ(o.NumVertices(), 301 * 301);
  // The last quad's first corner v(299, 299) sits at grid position 301*299 + 299.
  const std::size_t lastQuad = o.Indices.size() - 6;
  // The full position is 90298, which 16 bits store as 90298 - 65536 = 24762.
  EXPECT_EQ(o.Indices[lastQuad], std::uint16_t(301 * 299 + 299));
}

TEST_F(ObjectShapes, IndexBaseWrapsInTheCube) {
  // The first five faces of this cube hold more than 65536 vertices; the last face's base wraps.
  TWDirectObject& o = Make(dxotCube, 150, 150, 150, true);
  const int perFace = 151 * 151;
  ASSERT_EQ(o.NumVertices(), 6 * perFace);
  // The last face owns the final 6 * 150 * 150 = 135000 indices, and its first index is the base
  // itself: 5 * 22801 = 114005, stored as 48469.
  EXPECT_EQ(o.Indices[o.Indices.size() - 6 * 150 * 150], std::uint16_t(5 * perFace));
}

}  // namespace
}  // namespace wdx
