// Procedural objects as components: construction, property rules, the build's event order,
// user-defined meshes and drawing through the host's device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wdx/component_fixture.h"
#include "wdx/direct_object.h"

namespace wdx {
namespace {

using testing::ComponentTest;
using ObjectComponent = ComponentTest;

// The counts are worked out from the object's type without a build: a box has 6 faces of 2
// triangles, so 12 triangles and 12 * 3 = 36 vertices. The arrays stay empty until the object is
// built, and Render draws nothing then.
TEST_F(ObjectComponent, FreshObjectHasBoxCountsAndDrawsNothing) {
  TWDirectObject o(&owner);
  EXPECT_EQ(o.NumTriangles(), 12);
  EXPECT_EQ(o.NumVertices(), 36);
  EXPECT_EQ(o.NumIndices(), 36);
  EXPECT_TRUE(o.Vertices.empty());
  EXPECT_FALSE(o.Built());
  o.Render();
  EXPECT_TRUE(device->draws.empty());
}

TEST_F(ObjectComponent, PropertyClampsAndIgnoredWrites) {
  TWDirectObject o(&owner);
  // Segments are raised to at least 1 and sizes to at least 0, whereas counts on a built-in shape
  // are left unchanged.
  o.SetSegmentsX(0);
  o.SetSegmentsY(-3);
  EXPECT_EQ(o.SegmentsX(), 1);
  EXPECT_EQ(o.SegmentsY(), 1);
  o.SetSizeX(-5);
  EXPECT_EQ(o.SizeX(), 0);
  o.SetNumTriangles(100);  // not a user-defined mesh: ignored
  o.SetNumVertices(100);
  EXPECT_EQ(o.NumTriangles(), 12);
  EXPECT_EQ(o.NumVertices(), 36);
}

// A count to write and the count expected afterwards; 12 is the default and so marks a write that
// was ignored.
struct TriangleWrite {
  int value;
  int expected;
};

TEST_F(ObjectComponent, UserDefinedTriangleCountLimits) {
  // Indices have 16 bits. 21845 * 3 = 65535 still fits, while 21846 * 3 = 65538 does not and is
  // ignored, as are zero and negative counts.
  const TriangleWrite cases[] = {{21846, 12}, {21845, 21845}, {0, 12}, {-1, 12}, {1, 1}};
  for (const TriangleWrite& c : cases) {
    TWDirectObject o(&owner);
    o.SetObjectType(dxotUserDefined);
    o.SetNumTriangles(c.value);
    EXPECT_EQ(o.NumTriangles(), c.expected) << c.value;
    EXPECT_EQ(o.NumIndices(), 3 * c.expected);
  }
  TWDirectObject o(&owner);
  o.SetObjectType(dxotUserDefined);
  // Needed first, because without indexing the vertex count is derived from the triangles and
  // cannot be set.
  o.SetIndexed(true);
  for (int value : {0, 65536}) {
    o.SetNumVertices(value);
    EXPECT_EQ(o.NumVertices(), 36) << value;
  }
  o.SetNumVertices(65535);
  EXPECT_EQ(o.NumVertices(), 65535);
}

TEST_F(ObjectComponent, SwitchingToUserDefinedKeepsThePreviousCounts) {
  TWDirectObject o(&owner);
  o.SetObjectType(dxotPlaneXY);
  o.SetIndexed(true);
  o.SetObjectType(dxotUserDefined);
  // An indexed plane has 2 triangles on 4 shared corners with 2 * 3 = 6 indices, and the change of
  // type takes these over instead of resetting them.
  EXPECT_EQ(o.NumTriangles(), 2);
  EXPECT_EQ(o.NumVertices(), 4);
  EXPECT_EQ(o.NumIndices(), 6);
}

TEST_F(ObjectComponent, UserDefinedVertexCountFollowsIndexing) {
  TWDirectObject o(&owner);
  o.SetObjectType(dxotUserDefined);
  o.SetNumVertices(5);
  EXPECT_EQ(o.NumVertices(), 36);  // not indexed: three vertices per triangle at every build
  o.SetIndexed(true);
  o.SetNumVertices(5);
  o.SetNumTriangles(2);
  // With indexing on, the two counts are independent: changing the triangles leaves the 5 vertices
  // alone and moves just the indices.
  EXPECT_EQ(o.NumVertices(), 5);
  EXPECT_EQ(o.NumIndices(), 6);
  o.SetIndexed(false);
  // Turning indexing off derives the vertices again, 2 * 3 = 6, and the 5 set by hand is lost.
  EXPECT_EQ(o.NumVertices(), 6);
}

TEST_F(ObjectComponent, BuildFiresEventsInOrderAndFillsUserData) {
  TWDirectObject o(&owner);
  o.SetObjectType(dxotUserDefined);
  o.SetNumTriangles(1);
  std::vector<std::string> events;
  o.OnBeforeConstruct = [&](app::TComponent* sender) {
    EXPECT_EQ(sender, &o);
    events.push_back("before");
  };
  o.OnSetData = [&](app::TComponent*) {
    // The arrays already have their final size here, 3 for one triangle, so a handler fills them
    // in place.
    events.push_back("data " + std::to_string(o.Vertices.size()));
    // Each vertex gets its own number as x, which lets the point events below show the order in
    // which they are visited.
    for (std::size_t i = 0; i < o.Vertices.size(); ++i) o.Vertices[i].x = float(i);
  };
  o.OnCalcPoint = [&](app::TComponent*, TD3DVertex& v) {
    events.push_back("point " + std::to_string(int(v.x)));
    v.y = 7;
  };
  // Records whether the object counts as built when this event comes, as handlers may rely on the
  // finished mesh.
  o.OnAfterConstruct = [&](app::TComponent*) { events.push_back(o.Built() ? "after built" : "after"); };
  o.Start(&host);
  EXPECT_EQ(events, (std::vector<std::string>{"before", "data 3", "point 0", "point 1", "point 2", "after built"}));
  for (const TD3DVertex& v : o.Vertices) EXPECT_EQ(v.y, 7);
}

TEST_F(ObjectComponent, CalcPointSeesNegatedNormalsOncePerSharedVertex) {
  TWDirectObject o(&owner);
  // With automatic rebuilding off, the build made by Start is the one that is counted.
  o.AutoRebuild = false;
  o.SetObjectType(dxotPlaneXY);
  o.SetIndexed(true);
  o.NegativeNormal = true;
  int seen = 0;
  o.OnCalcPoint = [&](app::TComponent*, TD3DVertex& v) {
    ++seen;
    // The normal is already turned round when the handler gets the vertex, so what the handler
    // writes is final.
    EXPECT_EQ(v.nz, 1);
  };
  o.Start(&host);
  // Four shared corners, not the six corners of two separate triangles.
  EXPECT_EQ(seen, 4);
  EXPECT_EQ(o.Indices, (std::vector<std::uint16_t>{0, 3, 1, 0, 2, 3}));
  EXPECT_EQ(o.Vertices[0].z, -1);  // positions stay
}

TEST_F(ObjectComponent, AutoRebuildRebuildsOnChangeOnly) {
  TWDirectObject o(&owner);
  o.Start(&host);
  int builds = 0;
  o.OnAfterConstruct = [&](app::TComponent*) { ++builds; };
  // Setters compare the value after clamping with the stored one, so a write that changes nothing
  // costs no build.
  o.SetSizeX(1);  // unchanged
  o.SetSegmentsX(0);  // becomes 1: unchanged
  EXPECT_EQ(builds, 0);
  o.SetSizeX(2);
  o.SetObjectType(dxotPlaneXY);
  EXPECT_EQ(builds, 2);
  o.AutoRebuild = false;
  // The property takes the new value at once, but the vertices keep the old shape until Rebuild is
  // called.
  o.SetSizeX(3);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(o.Vertices[1].x, 2);  // still the mesh of size 2
  o.Rebuild();
  EXPECT_EQ(o.Vertices[1].x, 3);
}

TEST_F(ObjectComponent, RenderDrawsOneListThroughTheHostsDevice) {
  TWDirectObject o(&owner);
  o.SetObjectType(dxotPlaneXY);
  o.Start(&host);
  o.Render();
  // The change rebuilds the mesh by itself, so the second draw has shared vertices without an
  // explicit Rebuild.
  o.SetIndexed(true);
  o.Render();
  ASSERT_EQ(device->draws.size(), 2u);
  const testing::DrawCall& list = device->draws[0];
  EXPECT_FALSE(list.indexed);
  EXPECT_EQ(list.type, d3d::D3DPT_TRIANGLELIST);
  // Position 0x002, normal 0x010 and one set of texture coordinates 0x100 make 0x112, the layout
  // the vertex type must keep.
  EXPECT_EQ(list.fvf, 0x112u);
  EXPECT_EQ(list.vertexCount, 6u);
  EXPECT_EQ(list.flags, 0u);
  const testing::DrawCall& indexed = device->draws[1];
  EXPECT_TRUE(indexed.indexed);
  EXPECT_EQ(indexed.vertexCount, 4u);
  EXPECT_EQ(indexed.indexCount, 6u);
  // The two draw calls differ in their flags: the indexed one asks to wait, the plain list passes
  // 0.
  EXPECT_EQ(indexed.flags, d3d::D3DDP_WAIT);
  EXPECT_EQ(indexed.indices, (std::vector<std::uint16_t>{0, 3, 1, 0, 2, 3}));
}

TEST_F(ObjectComponent, StopKeepsHostAndIndicesAndDrawsNothingUntilRebuilt) {
  TWDirectObject o(&owner);
  o.SetIndexed(true);
  o.Start(&host);
  o.Stop();
  EXPECT_EQ(o.Host(), &host);
  EXPECT_TRUE(o.Vertices.empty());
  // Stop empties the vertices but not the indices. Render must therefore not take the presence of
  // indices as a sign that there is something to draw.
  EXPECT_EQ(o.Indices.size(), 36u);
  o.Render();
  EXPECT_TRUE(device->draws.empty());
  // Works without a new Start because Stop kept the host.
  o.Rebuild();
  o.Render();
  EXPECT_EQ(device->draws.size(), 1u);
}

TEST_F(ObjectComponent, RenderNeverPassesMoreThanTheArraysHold) {
  // With AutoRebuild off, a new triangle count runs ahead of the arrays until the next build.
  TWDirectObject o(&owner);
  o.AutoRebuild = false;
  o.SetObjectType(dxotUserDefined);
  o.SetIndexed(true);
  o.Start(&host);
  o.SetNumTriangles(1000);
  o.Render();
  ASSERT_EQ(device->draws.size(), 1u);
  // 1000 triangles would need 3000 indices, but the arrays still hold the 36 of the last build,
  // and the draw is limited to those.
  EXPECT_EQ(device->draws[0].indexCount, 36u);
  // A handler that shrinks the arrays is also bounded.
  o.OnAfterConstruct = [&](app::TComponent*) { o.Vertices.resize(2); };
  // The handler runs at the end of the build, so nothing refills the vertices after it, and Render
  // must go by the real size of 2 and not by the count property.
  o.Rebuild();
  o.Render();
  EXPECT_EQ(device->draws[1].vertexCount, 2u);
}

}  // namespace
}  // namespace wdx
