// X-file scenes: how meshes are triangulated, grouped by material, given normals and materials.
#include <gtest/gtest.h>

#include "tests/wdx/xfile_scene_fixture.h"

namespace wdx {
namespace {

using testing::MaterialText;
using testing::MeshText;
using XFileSceneMesh = testing::XFileSceneTest;

// Builds small X files as text, loads them through the fixture and checks the index list, material
// slots and vertices of the first mesh found. MeshText supplies the same six vertices each time,
// so cases differ only in their faces and child blocks. Load returns a reference to a component
// made with new, and a test that loads several scenes deletes the earlier one before loading the
// next. Render is called only where the recorded draw calls are the thing under test.
struct FanCase {
  const char* faces;
  std::vector<std::uint16_t> indices;
};

// A face of n corners gives n - 2 triangles that share its first corner, so five corners give 3
// triangles and 9 indices, while a two-corner face gives none. In the last case the dropped
// triangle keeps its room in the array: the good one moves to the front and three zeros fill the
// tail.
TEST_F(XFileSceneMesh, FacesBecomeTriangleFans) {
  const FanCase cases[] = {
      {"1; 4;0,1,2,3;;", {0, 1, 2, 0, 2, 3}},
      {"1; 5;0,1,2,3,4;;", {0, 1, 2, 0, 2, 3, 0, 3, 4}},
      {"2; 2;0,1;, 3;3,4,5;;", {3, 4, 5}},
      // An index beyond the mesh's vertices would be read past the vertex array: that triangle goes.
      {"2; 3;0,1,9;, 3;3,4,5;;", {3, 4, 5, 0, 0, 0}},
  };
  for (const FanCase& c : cases) {
    TWDirect3DxFile& scene = Load(MeshText("m", c.faces));
    const TCD3DFileObject* mesh = FirstMesh(scene.Root());
    ASSERT_NE(mesh, nullptr) << c.faces;
    EXPECT_EQ(mesh->Indices, c.indices) << c.faces;
    EXPECT_EQ(mesh->MaterialCount, 1);
    delete &scene;
  }
}

// With no list in the file, slot 0 still has to exist and own all 3 indices. Its alpha of 1 goes
// with the mesh not being marked transparent.
TEST_F(XFileSceneMesh, MeshWithoutMaterialListUsesWhiteSlotZero) {
  TWDirect3DxFile& scene = Load(MeshText("plain", "1; 3;0,1,2;;"));
  const TCD3DFileObject* mesh = FirstMesh(scene.Root());
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->Name, "plain");
  EXPECT_EQ(mesh->Materials[0].IndexCount, 3);
  EXPECT_EQ(mesh->Materials[0].Material.diffuse.r, 1);
  EXPECT_EQ(mesh->Materials[0].Material.ambient.a, 1);
  EXPECT_EQ(mesh->Materials[0].TextureName, "");
  EXPECT_FALSE(mesh->Transparent);
}

// The faces name materials 1, 0, 1, so the index list starts with face 1 for slot 0, followed by
// faces 0 and 2 in file order for slot 1. Each slot is then one contiguous run, of 3 and 6
// indices.
TEST_F(XFileSceneMesh, FacesAreGroupedMaterialByMaterial) {
  const std::string list = "MeshMaterialList { 2; 3; 1, 0, 1;; " + MaterialText(1, 0, 0, 1, "red.bmp") +
                           MaterialText(0, 1, 0, 1) + "}\n";
  TWDirect3DxFile& scene = Load(MeshText("m", "3; 3;0,1,2;, 3;1,2,3;, 3;3,4,5;;", list));
  const TCD3DFileObject* mesh = FirstMesh(scene.Root());
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->Indices, (std::vector<std::uint16_t>{1, 2, 3, 0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(mesh->MaterialCount, 2);
  EXPECT_EQ(mesh->Materials[0].IndexCount, 3);
  EXPECT_EQ(mesh->Materials[1].IndexCount, 6);
  const D3DMATERIAL7& red = mesh->Materials[0].Material;
  EXPECT_EQ(red.diffuse.r, 1);
  // The file gives a material one face colour, which is expected in both diffuse and ambient.
  EXPECT_EQ(red.ambient.r, 1);
  EXPECT_EQ(red.power, 7);
  EXPECT_FLOAT_EQ(red.specular.b, 0.3f);
  // Specular has only three components in the file, so its alpha stays 0.
  EXPECT_EQ(red.specular.a, 0);
  EXPECT_FLOAT_EQ(red.emissive.g, 0.5f);
  EXPECT_EQ(mesh->Materials[0].TextureName, "red.bmp");
  EXPECT_EQ(testing::Record(host).created, (std::vector<std::string>{"red.bmp"}));
}

// The second header assigns just 2 of the 3 faces, both to material 1. All 9 indices landing on
// slot 0 shows that a short list is dropped as a whole, not applied to the faces it covers.
TEST_F(XFileSceneMesh, SingleMaterialOrShortListPutsEveryFaceOnSlotZero) {
  for (const char* header : {"1; 3; 0, 0, 0;;", "2; 2; 1, 1;;"}) {
    const std::string list = std::string("MeshMaterialList { ") + header + MaterialText(0, 0, 1, 1) + "}\n";
    TWDirect3DxFile& scene = Load(MeshText("m", "3; 3;0,1,2;, 3;1,2,3;, 3;3,4,5;;", list));
    const TCD3DFileObject* mesh = FirstMesh(scene.Root());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Materials[0].IndexCount, 9) << header;
    EXPECT_EQ(mesh->Materials[0].Material.diffuse.b, 1);
    delete &scene;
  }
}

// Every face has its own material here. The slots stop at 16, yet IndexTotal still counts all 17
// faces, 17 * 3 = 51; the slots cover 48 of these, and the last 3 indices are never drawn.
TEST_F(XFileSceneMesh, SeventeenthMaterialIsNeitherStoredNorDrawn) {
  std::string faces = "17;", assignment = "17; 17;";
  std::string materials;
  for (int m = 0; m < 17; ++m) {
    faces += std::string(m ? "," : "") + " 3;0,1,2;";
    assignment += std::string(m ? "," : "") + std::to_string(m);
    materials += MaterialText(0.5f, 0.5f, 0.5f, 1);
  }
  const std::string list = "MeshMaterialList { " + assignment + ";; " + materials + "}\n";
  // The extra semicolon closes the face list, whose entries were joined by commas in the loop.
  TWDirect3DxFile& scene = Load(MeshText("m", faces + ";", list));
  const TCD3DFileObject* mesh = FirstMesh(scene.Root());
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->MaterialCount, 16);
  EXPECT_EQ(mesh->IndexTotal, 51u);
  for (int m = 0; m < 16; ++m) EXPECT_EQ(mesh->Materials[std::size_t(m)].IndexCount, 3);
  scene.Render();
  EXPECT_EQ(device->draws.size(), 16u);
}

// The shared material is blue, so a red of 0 tells a resolved reference apart from the white
// default.
TEST_F(XFileSceneMesh, MaterialReferencesAreResolved) {
  TWDirect3DxFile& scene = Load("Material shared {\n 0.0;0.0;1.0;1.0;;\n 1.0;\n 0;0;0;;\n 0;0;0;;\n}\n" +
                                MeshText("m", "1; 3;0,1,2;;", "MeshMaterialList { 1; 1; 0;; { shared } }\n"));
  const TCD3DFileObject* mesh = FirstMesh(scene.Root());
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->Materials[0].Material.diffuse.b, 1);
  EXPECT_EQ(mesh->Materials[0].Material.diffuse.r, 0);
}

// Transparent is kept per mesh, not per slot, so the opaque slot 0 is blended along with slot 1,
// whose alpha is 0.5.
TEST_F(XFileSceneMesh, TranslucentMaterialMakesTheWholeMeshTranslucent) {
  const std::string list =
      "MeshMaterialList { 2; 2; 0, 1;; " + MaterialText(1, 1, 1, 1) + MaterialText(1, 1, 1, 0.5f) + "}\n";
  TWDirect3DxFile& scene = Load(MeshText("glass", "2; 3;0,1,2;, 3;3,4,5;;", list));
  const TCD3DFileObject* mesh = FirstMesh(scene.Root());
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->Transparent);
  scene.Render();
  ASSERT_EQ(device->draws.size(), 2u);
  for (const testing::DrawCall& draw : device->draws) EXPECT_EQ(draw.alphaBlend, 1u);  // both in the blended pass
}

TEST_F(XFileSceneMesh, NormalsFromTheFileOrComputed) {
  const std::string given = "MeshNormals { 6; 0;0;-1;, 0;0;-1;, 0;0;-1;, 0;0;-1;, 0;1;0;, 0;1;0;; 0; }\n";
  TWDirect3DxFile& withNormals = Load(MeshText("a", "1; 3;0,1,2;;", given));
  // Vertex 4 belongs to no face, so this value comes from the fifth normal in the file.
  EXPECT_EQ(FirstMesh(withNormals.Root())->Vertices[4].ny, 1);
  delete &withNormals;

  // A normal count other than the vertex count is ignored: normals are computed. Vertices 0..2
  // belong to two faces of opposite winding, whose normals cancel.
  const std::string wrong = "MeshNormals { 2; 0;1;0;, 0;1;0;; 0; }\n";
  TWDirect3DxFile& computed = Load(MeshText("b", "3; 3;0,1,2;, 3;0,2,1;, 3;3,4,5;;", wrong));
  const TCD3DFileObject* mesh = FirstMesh(computed.Root());
  ASSERT_NE(mesh, nullptr);
  // A cancelled sum has no length to normalise by; the expected fallback is (0, 0, 1).
  for (std::size_t i : {0u, 1u, 2u}) {
    EXPECT_EQ(mesh->Vertices[i].nz, 1) << i;
    EXPECT_EQ(mesh->Vertices[i].nx, 0) << i;
  }
  // Face (3, 4, 5) winds from (0,1) to (0,2) to (1,2): (P1 - P0) x (P2 - P1) points along -z.
  EXPECT_EQ(mesh->Vertices[3].nz, -1);
  EXPECT_EQ(mesh->Vertices[3].nx, 0);
}

// Vertices 0 and 5 check both ends of a full list. In the second scene one pair for six vertices
// is discarded entirely, so even vertex 0 keeps 0 and not 0.5.
TEST_F(XFileSceneMesh, TextureCoordinatesOnlyWithTheVertexCount) {
  const std::string coords = "MeshTextureCoords { 6; 0.5;0.25;, 0;0;, 0;0;, 0;0;, 0;0;, 0;1;; }\n";
  TWDirect3DxFile& scene = Load(MeshText("a", "1; 3;0,1,2;;", coords));
  EXPECT_EQ(FirstMesh(scene.Root())->Vertices[0].tu, 0.5f);
  EXPECT_EQ(FirstMesh(scene.Root())->Vertices[5].tv, 1);
  delete &scene;
  TWDirect3DxFile& ignored = Load(MeshText("b", "1; 3;0,1,2;;", "MeshTextureCoords { 1; 0.5;0.25;; }\n"));
  EXPECT_EQ(FirstMesh(ignored.Root())->Vertices[0].tu, 0);
}

}  // namespace
}  // namespace wdx
