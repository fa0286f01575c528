// X-file scenes from the conformance corpus: each valid file loads into a tree whose frame, mesh,
// vertex and face counts match the file; the damaged ones fail cleanly.
#include <gtest/gtest.h>

#include <string>

#include "tests/wdx/xfile_scene_fixture.h"

namespace wdx {
namespace {

using XFileSceneCorpus = testing::XFileSceneTest;

// Loads each corpus file through a scene component, then walks the finished tree and compares four
// sums with a table of known values. Count adds into a Totals, whose defaulted equality lets one
// expectation check all four fields. In each test the file path is set first, the scene is then
// started on the fixture's host, and only after that is the tree read or rendered.
struct Totals {
  int frames = 0, meshes = 0, vertices = 0, faces = 0;
  bool operator==(const Totals&) const = default;
};

// Siblings are followed by the loop and children by recursion, below meshes as well as frames. It
// adds to what totals already holds, so each file needs a fresh one; a null node adds nothing.
void Count(const TCD3DFileObject* node, Totals& totals) {
  for (; node != nullptr; node = node->NextSibling.get()) {
    if (node->IsMesh) {
      ++totals.meshes;
      totals.vertices += node->VertexCount;
      totals.faces += node->FaceCount;
    } else {
      ++totals.frames;
    }
    Count(node->FirstChild.get(), totals);
  }
}

struct CorpusCase {
  const char* file;
  Totals expected;
};

TEST_F(XFileSceneCorpus, ValidFilesLoadWithTheirCounts) {
  const CorpusCase cases[] = {
      {"ball.x", {0, 1, 672, 224}},
      {"bigship1.x", {1, 1, 4647, 8686}},
      {"Dwarf.x", {13, 6, 15806, 5270}},
      {"fromtruespace_bin32.x", {1, 1, 4132, 6656}},
      {"heli.x", {10, 9, 421, 377}},
      {"mslogo.x", {0, 1, 1334, 2668}},
      {"scannerarm.x", {1, 1, 18312, 6104}},
      {"sphere0.x", {0, 1, 56, 108}},
      {"test_cube_binary.x", {2, 1, 24, 12}},
      {"test_cube_compressed.x", {2, 1, 24, 12}},
      {"test_cube_text.x", {2, 1, 24, 12}},
      {"tiger.x", {0, 1, 303, 599}},
  };
  for (const CorpusCase& c : cases) {
    TWDirect3DxFile scene(&owner);
    scene.SetXFile(std::string(ZZ_TESTDATA) + "/xfile/" + c.file);
    scene.Start(&host);
    ASSERT_TRUE(scene.Active()) << c.file;
    ASSERT_NE(scene.Root(), nullptr) << c.file;
    Totals totals;
    // Starting below the root keeps the root out of the frame count, which is why ball.x, a lone
    // mesh, expects 0 frames.
    Count(scene.Root()->FirstChild.get(), totals);
    EXPECT_EQ(totals, c.expected) << c.file << ": " << totals.frames << " frames, " << totals.meshes << " meshes, "
                                  << totals.vertices << " vertices, " << totals.faces << " faces";
    scene.Render();
  }
  // Looked at once after the loop, so it does not tell which file drew.
  EXPECT_FALSE(device->draws.empty());
}

TEST_F(XFileSceneCorpus, TextureNamesOfTheTiger) {
  TWDirect3DxFile scene(&owner);
  scene.SetXFile(std::string(ZZ_TESTDATA) + "/xfile/tiger.x");
  scene.Start(&host);
  EXPECT_EQ(testing::Record(host).created, (std::vector<std::string>{"tiger.bmp"}));
  const TCD3DFileObject* mesh = FirstMesh(scene.Root());
  ASSERT_NE(mesh, nullptr);
  // The list's shortcut "1; 1; 0;;" covers one face of 599: every face goes to slot 0.
  EXPECT_EQ(mesh->Materials[0].IndexCount, static_cast<int>(mesh->IndexTotal));
  EXPECT_EQ(mesh->Materials[0].TextureName, "tiger.bmp");
}

TEST_F(XFileSceneCorpus, DamagedFilesFailCleanly) {
  for (const char* file : {"bad_OV_GetNextToken.x", "bad_malformed_skinweights_oob.x"}) {
    TWDirect3DxFile scene(&owner);
    scene.SetXFile(std::string(ZZ_TESTDATA) + "/xfile/" + file);
    // Either outcome passes: a start that leaves the scene active, or an EWDirectXError with this
    // exact text that leaves it inactive. An exception of another type escapes the handler and
    // fails the test.
    try {
      scene.Start(&host);
      EXPECT_TRUE(scene.Active()) << file;  // loaded, possibly as an empty scene
      scene.Render();
    } catch (const EWDirectXError& error) {
      EXPECT_EQ(std::string(error.what()), "TWDirect3DxFile.Start - Failure") << file;
      EXPECT_FALSE(scene.Active());
    }
  }
}

}  // namespace
}  // namespace wdx
