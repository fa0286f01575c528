// X-file scenes as components: finding the file, frames and their transforms, textures, events,
// errors, stop and start, and the two-pass draw that leaves the device as it found it.
#include <gtest/gtest.h>

#include "platform/d3d/d3d.h"
#include "tests/wdx/xfile_scene_fixture.h"

namespace wdx {
namespace {

using testing::MaterialText;
using testing::MeshText;
using XFileSceneComponent = testing::XFileSceneTest;

// One face with the three indices 0, 1, 2, in the text form MeshText takes for its face list.
const char* kTriangle = "1; 3;0,1,2;;";

TEST_F(XFileSceneComponent, LoadsTheResourceNamedWithoutExtension) {
  int loaded = 0;
  AddScene("Graveyard", "Frame yard { " + MeshText("stone", kTriangle) + "}\n");
  TWDirect3DxFile scene(&owner);
  // The handler counts its calls as well, so a second announcement of the same load would be
  // noticed.
  scene.OnFileLoaded = [&](app::TComponent* sender) {
    EXPECT_EQ(sender, &scene);
    ++loaded;
  };
  scene.SetXFile("graveyard.x");  // resource names compare without regard to case
  scene.Start(&host);
  EXPECT_TRUE(scene.Active());
  EXPECT_EQ(loaded, 1);
  ASSERT_NE(scene.Root(), nullptr);
  // The loader puts a root node of its own above the file's top-level objects, so the first frame
  // is a child of the root and not the root itself.
  EXPECT_EQ(scene.Root()->Name, "D3DFile_Root");
  ASSERT_NE(scene.Root()->FirstChild, nullptr);
  EXPECT_EQ(scene.Root()->FirstChild->Name, "yard");
  EXPECT_EQ(scene.Root()->FirstChild->FirstChild->Name, "stone");
}

TEST_F(XFileSceneComponent, MissingFileRaisesAndStaysInactive) {
  TWDirect3DxFile scene(&owner);
  scene.SetXFile("no-such-scene.x");
  // The scene is not registered as a resource, and this directory gives the search on disk nothing
  // to find either.
  host.Path3DxFiles = "/nonexistent/";
  EXPECT_THROW(scene.Start(&host), EWDirectXError);
  EXPECT_FALSE(scene.Active());
  EXPECT_EQ(host.LastError(), "TWDirect3DxFile.Start - Cant find xfile");
}

TEST_F(XFileSceneComponent, SourceThatIsNoXFileRaisesFailure) {
  AddRaw("junk", "this is not an X file");  // the enumeration cannot be opened
  TWDirect3DxFile scene(&owner);
  scene.SetXFile("junk.x");
  // The name is found this time, so the failure comes from opening the content and carries a
  // different message than a missing file.
  EXPECT_THROW(scene.Start(&host), EWDirectXError);
  EXPECT_FALSE(scene.Active());
  EXPECT_EQ(host.LastError(), "TWDirect3DxFile.Start - Failure");
}

TEST_F(XFileSceneComponent, DamagedFileGivesAnEmptyActiveScene) {
  int loaded = 0;
  // The first mesh is complete and the second breaks off inside its vertices. The damage costs the
  // whole tree, the good mesh included, yet Start does not raise and the load event still fires.
  AddScene("broken", MeshText("ok", kTriangle) + "Mesh cut { 3; 0;0;0;, 1;");
  TWDirect3DxFile scene(&owner);
  scene.OnFileLoaded = [&](app::TComponent*) { ++loaded; };
  scene.SetXFile("broken.x");
  scene.Start(&host);
  EXPECT_TRUE(scene.Active());
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(scene.Root(), nullptr);
  // An active scene may have no root, so Render has to cope with a null tree.
  scene.Render();
  EXPECT_TRUE(device->draws.empty());
}

TEST_F(XFileSceneComponent, FrameMatrixIsMirroredAndChildrenKeepFileOrder) {
  // Mirroring in z negates the third row and the third column. The translation 6 becomes -6 and
  // 0.5 in the first row becomes -0.5, while the element where row and column cross is negated
  // twice and stays 1.
  TWDirect3DxFile& scene = Load(
      "Frame outer {\n FrameTransformMatrix { 1,0,0.5,0, 0,1,0.25,0, 0.75,0.125,1,0, 4,5,6,1;; }\n" +
      MeshText("first", kTriangle) + " Frame inner { }\n" + MeshText("second", kTriangle) + "}\n" +
      "Frame last { }\n");
  const TCD3DFileObject& outer = *scene.Root()->FirstChild;
  EXPECT_EQ(outer.Matrix._41, 4);
  EXPECT_EQ(outer.Matrix._42, 5);
  EXPECT_EQ(outer.Matrix._43, -6);
  EXPECT_EQ(outer.Matrix._13, -0.5f);
  EXPECT_EQ(outer.Matrix._23, -0.25f);
  EXPECT_EQ(outer.Matrix._31, -0.75f);
  EXPECT_EQ(outer.Matrix._32, -0.125f);
  EXPECT_EQ(outer.Matrix._33, 1);
  std::vector<std::string> names;
  // Frames and meshes share one sibling chain, so this order also shows that meshes are not
  // gathered before or after the frames.
  for (const TCD3DFileObject* n = outer.FirstChild.get(); n != nullptr; n = n->NextSibling.get()) {
    names.push_back(n->Name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"first", "inner", "second"}));
  EXPECT_EQ(outer.NextSibling->Name, "last");
}

TEST_F(XFileSceneComponent, NamesLongerThan79CharactersLeaveTheObjectOut) {
  // These sit on either side of the limit: 79 characters are kept and 80 are dropped.
  const std::string fits(79, 'a'), tooLong(80, 'b');
  TWDirect3DxFile& scene =
      Load("Frame " + fits + " { " + MeshText("kept", kTriangle) + "}\nFrame " + tooLong + " { }\n" +
           MeshText(tooLong, kTriangle) + MeshText("after", kTriangle));
  std::vector<std::string> names;
  for (const TCD3DFileObject* n = scene.Root()->FirstChild.get(); n != nullptr; n = n->NextSibling.get()) {
    names.push_back(n->Name);
  }
  // Both the frame and the mesh with the long name are missing, and "after" proves that loading
  // carries on behind them.
  EXPECT_EQ(names, (std::vector<std::string>{fits, "after"}));
}

TEST_F(XFileSceneComponent, TexturesAreRegisteredAndAnnounced) {
  // The list declares two materials for two faces, and 0, 1 gives the first face bark.jpg and the
  // second moss.bmp.
  const std::string list = "MeshMaterialList { 2; 2; 0, 1;; " + MaterialText(1, 1, 1, 1, "bark.jpg") +
                           MaterialText(1, 1, 1, 1, "moss.bmp") + "}\n";
  const std::string body = MeshText("tree", "2; 3;0,1,2;, 3;3,4,5;;", list);
  for (bool autoLoad : {true, false}) {
    // The host and its record outlive each round, so textures created in the first would otherwise
    // be counted in the second.
    testing::Record(host).created.clear();
    // The flag turns into 1 or 0, which gives each round a resource name of its own, tree1 and
    // then tree0.
    AddScene("tree" + std::to_string(autoLoad), body);
    TWDirect3DxFile scene(&owner);
    std::vector<std::string> announced;
    scene.OnTextureFilename = [&](app::TComponent*, const std::string& name) { announced.push_back(name); };
    scene.AutoLoadResources = autoLoad;
    scene.SetXFile("tree" + std::to_string(autoLoad) + ".x");
    scene.Start(&host);
    EXPECT_EQ(announced, (std::vector<std::string>{"bark.jpg", "moss.bmp"}));
    // AutoLoadResources decides only whether the host creates the textures; the names are
    // announced either way.
    EXPECT_EQ(testing::Record(host).created.size(), autoLoad ? 2u : 0u);
  }
}

TEST_F(XFileSceneComponent, TextureThatCannotBeCreatedEndsTheStart) {
  testing::Record(host).failCreate = true;
  AddScene("bad-texture", MeshText("m", kTriangle,
                                   "MeshMaterialList { 1; 1; 0;; " + MaterialText(1, 1, 1, 1, "gone.png") + "}\n"));
  TWDirect3DxFile scene(&owner);
  scene.SetXFile("bad-texture.x");
  // Unlike damaged file content, a texture the host cannot create raises out of Start and leaves
  // the scene inactive.
  EXPECT_THROW(scene.Start(&host), EWDirectXError);
  EXPECT_FALSE(scene.Active());
}

TEST_F(XFileSceneComponent, StopDropsTheTreeAndItsTexturesAndStartRebuildsThem) {
  host.LogType = dxlogAll;
  const std::string list = "MeshMaterialList { 1; 1; 0;; " + MaterialText(1, 1, 1, 1, "stone.jpg") + "}\n";
  TWDirect3DxFile& scene = Load("Frame f { " + MeshText("m", kTriangle, list) + "}\n");
  // A reference to the live record, so the later checks see what Stop and the second Start change.
  testing::HostRecord& record = testing::Record(host);
  EXPECT_EQ(record.registered, (std::vector<std::string>{"stone.jpg"}));
  scene.Stop();
  EXPECT_FALSE(scene.Active());
  EXPECT_EQ(scene.Root(), nullptr);
  // Dropping the tree must also withdraw its textures from the host; otherwise they would stay
  // registered with no mesh using them.
  EXPECT_TRUE(record.registered.empty());
  EXPECT_EQ(record.log.back(), "TWDirect3DxFile.Stopped");
  scene.Start(&host);
  EXPECT_EQ(record.registered, (std::vector<std::string>{"stone.jpg"}));
  // The second Start reads the file again, so meshes and material names are new objects with the
  // same content.
  EXPECT_EQ(FirstMesh(scene.Root())->Materials[0].TextureName, "stone.jpg");
  EXPECT_EQ(scene.Root()->FirstChild->Name, "f");
}

TEST_F(XFileSceneComponent, TraceLinesAtFullLogging) {
  host.LogType = dxlogAll;
  Load("Frame f { " + MeshText("m", "2; 4;0,1,2,3;, 3;3,4,5;;") + "}\n");
  // The quad splits into two triangles and the other face is one, which makes 3 * 3 = 9 indices.
  // Both faces use material 0 and are added together, hence a single AddFace line with NumFaces:2.
  // The whole log is compared, so an extra line fails the test too.
  const std::vector<std::string> expected = {
      "TWDirect3DxFile.ParseFrame: f",
      "TWDirect3DxFile.ParseMesh: m",
      "TCD3DFileObject.SetMeshGeometry( Vertices:6,Faces:2)",
      "TCD3DFileObject.SetMeshGeometry( Indices:9)",
      "TCD3DFileObject.AddFace (Material:0, NumFaces:2)",
  };
  EXPECT_EQ(testing::Record(host).log, expected);
}

TEST_F(XFileSceneComponent, WritingXFileWhileActiveReloads) {
  AddScene("one", MeshText("first", kTriangle));
  AddScene("two", MeshText("second", kTriangle));
  TWDirect3DxFile scene(&owner);
  scene.SetXFile("one.x");
  scene.Start(&host);
  // On an active scene the setter itself loads the new file; there is no second Start here.
  scene.SetXFile("two.x");
  EXPECT_TRUE(scene.Active());
  EXPECT_EQ(scene.Root()->FirstChild->Name, "second");
}

TEST_F(XFileSceneComponent, RenderWalksTheTreeInTwoPassesAndRestoresTheDevice) {
  const std::string opaque = MeshText("opaque", kTriangle);
  // The diffuse alpha of 0.5 is what sends this mesh to the blended pass. It stands first in the
  // file so that drawing in file order would be noticed.
  const std::string glass =
      MeshText("glass", kTriangle, "MeshMaterialList { 1; 1; 0;; " + MaterialText(1, 1, 1, 0.5f, "glass.bmp") + "}\n");
  TWDirect3DxFile& scene = Load("Frame f {\n FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 1,2,3,1;; }\n" +
                                glass + opaque + "}\n");
  // The state the caller had set.
  D3DMATERIAL7 material{};
  // An arbitrary mark by which the caller's material can be recognised after Render.
  material.power = 42;
  device->material = material;
  D3DMATRIX world = TranslationMatrix(MakeVector(10, 0, 0));
  device->transforms[d3d::D3DTRANSFORMSTATE_WORLD] = world;
  device->renderStates[d3d::D3DRENDERSTATE_ALPHABLENDENABLE] = 0;
  device->renderStates[d3d::D3DRENDERSTATE_SRCBLEND] = 2;
  device->renderStates[d3d::D3DRENDERSTATE_DESTBLEND] = 1;

  EXPECT_EQ(scene.Render(), 0);
  ASSERT_EQ(device->draws.size(), 2u);
  EXPECT_EQ(device->draws[0].alphaBlend, 0u);  // the opaque mesh first, though it comes second in the file
  EXPECT_EQ(device->draws[0].material.diffuse.a, 1);
  EXPECT_EQ(device->draws[1].alphaBlend, 1u);
  EXPECT_EQ(device->draws[1].material.diffuse.a, 0.5f);
  for (const testing::DrawCall& draw : device->draws) {
    // The frame moves by 1 and the caller's world by 10, so x is 11. The frame's z of 3 was
    // mirrored on loading and arrives as -3.
    EXPECT_EQ(draw.world._41, 11);  // the frame's own translation, then the caller's
    EXPECT_EQ(draw.world._43, -3);
    EXPECT_EQ(draw.type, d3d::D3DPT_TRIANGLELIST);
    EXPECT_EQ(draw.fvf, d3d::D3DFVF_VERTEX);
    EXPECT_EQ(draw.flags, 0u);
    EXPECT_EQ(draw.indexCount, 3u);
  }
  // The opaque mesh names no texture, so the only lookup is the one for the glass.
  EXPECT_EQ(testing::Record(host).lookups, (std::vector<std::string>{"glass.bmp"}));
  // Everything the caller had set must be back: material, world matrix and the three blend states,
  // which the second pass changes at least in part.
  EXPECT_EQ(device->material.power, 42);
  EXPECT_EQ(device->transforms[d3d::D3DTRANSFORMSTATE_WORLD]._41, 10);
  EXPECT_EQ(device->renderStates[d3d::D3DRENDERSTATE_ALPHABLENDENABLE], 0u);
  EXPECT_EQ(device->renderStates[d3d::D3DRENDERSTATE_SRCBLEND], 2u);
  EXPECT_EQ(device->renderStates[d3d::D3DRENDERSTATE_DESTBLEND], 1u);
  EXPECT_EQ(device->texture, nullptr);
}

TEST_F(XFileSceneComponent, InactiveSceneDrawsNothing) {
  TWDirect3DxFile scene(&owner);
  // Zero is also what a successful draw returns, so the result does not tell whether anything was
  // drawn.
  EXPECT_EQ(scene.Render(), 0);
  // An inactive scene must not touch the device at all, not even to save and restore its state.
  EXPECT_TRUE(device->calls.empty());
}

}  // namespace
}  // namespace wdx
