// Every file of the conformance corpus: valid files load with the object counts and per-mesh
// counts of the reference facts; the bad ones fail with a code, never a crash.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/xfile/text_lexer.h"
#include "tests/platform/xfile/xfile_walk.h"

namespace xfile::testing {
namespace {

// Loads each corpus file through WalkPath, which yields a tree of objects plus the results of
// opening and of enumerating, and compares the tree with recorded facts. Count reduces a tree to
// objects per template, a number of references and a list of mesh sizes, with NameOf turning
// template GUIDs into the names the facts use. Further tests cover a damaged file, the targets of
// references, and agreement between the text, binary and compressed forms of one model. G parses
// GUID text for templates that need an identifier spelled out here.
win::GUID G(const char* text) {
  win::GUID g{};
  EXPECT_TRUE(ParseGuidText(text, g)) << text;
  return g;
}

// Built on the first call, which comes from within a running test, so a GUID that fails to parse
// in G is reported as that test's failure.
const std::map<std::string, win::GUID>& KnownTemplates() {
  static const std::map<std::string, win::GUID> known = {
      {"Header", TID_DXFILEHeader},
      {"Frame", TID_D3DRMFrame},
      {"FrameTransformMatrix", TID_D3DRMFrameTransformMatrix},
      {"Mesh", TID_D3DRMMesh},
      {"MeshMaterialList", TID_D3DRMMeshMaterialList},
      {"MeshNormals", TID_D3DRMMeshNormals},
      {"MeshTextureCoords", TID_D3DRMMeshTextureCoords},
      {"Material", TID_D3DRMMaterial},
      {"TextureFilename", TID_D3DRMTextureFilename},
      // Declared by the corpus files themselves.
      {"VertexDuplicationIndices", G("b8d65549-d7c9-4995-89cf-53a9a8b031e3")},
      {"XSkinMeshHeader", G("3cf169ce-ff7c-44ab-93c0-f78f62d172e2")},
      {"SkinWeights", G("6f0d123b-bad2-4167-a0d0-80224f25fabb")},
      {"AnimTicksPerSecond", G("9e415a43-7ba6-4a73-8743-b73d47e88476")},
  };
  return known;
}

// The map is keyed by name, so finding a GUID means a linear search. An unknown type becomes "?",
// a key that no expected table has, and so makes the comparison of counts fail instead of passing
// unnoticed.
std::string NameOf(const win::GUID& type) {
  for (const auto& [name, guid] : KnownTemplates())
    if (guid == type) return name;
  return "?";
}

struct MeshFacts {
  std::string name;
  std::uint32_t vertices, faces;
  std::uint32_t normals;        // 0: no MeshNormals
  std::uint32_t materials, faceIndexes;
  std::uint32_t textureCoords;  // 0: no MeshTextureCoords
};

// Meshes are listed in the order Count meets them, and the test compares them by position.
struct FileFacts {
  std::string file;
  std::map<std::string, int> objects;
  int references;
  std::vector<MeshFacts> meshes;
};

struct Counted {
  std::map<std::string, int> objects;
  int references = 0;
  std::vector<MeshFacts> meshes;
};

// Reads the counts straight from the raw data blocks. A count whose child object is absent stays
// 0, as with the normals of tiger.x. Only direct children are examined.
MeshFacts MeshOf(const Object& mesh) {
  MeshFacts m{mesh.name, DwordAt(mesh.data, 0), 0, 0, 0, 0, 0};
  // The block starts with a 4-byte vertex count and 12 bytes per vertex, and the face count
  // follows. For the cube's 24 vertices that is offset 4 + 288 = 292. The size_t operand keeps a
  // large vertex count from wrapping in 32 bits.
  m.faces = DwordAt(mesh.data, 4 + 12 * std::size_t{m.vertices});
  for (const Object& child : mesh.children) {
    if (child.type == TID_D3DRMMeshNormals) m.normals = DwordAt(child.data, 0);
    if (child.type == TID_D3DRMMeshTextureCoords) m.textureCoords = DwordAt(child.data, 0);
    if (child.type == TID_D3DRMMeshMaterialList) {
      // The material count comes first and the number of face indexes second. The latter may be
      // smaller than the face count: mslogo.x has 2668 faces and a single index.
      m.materials = DwordAt(child.data, 0);
      m.faceIndexes = DwordAt(child.data, 4);
    }
  }
  return m;
}

// Walks depth first, parent before children, which fixes the order of the meshes. A reference is
// counted apart and not by type, so the 10 materials of ball.x don't include its one reference.
void Count(const Object& o, Counted& c) {
  if (o.isReference) {
    ++c.references;
    return;
  }
  ++c.objects[NameOf(o.type)];
  if (o.type == TID_D3DRMMesh) c.meshes.push_back(MeshOf(o));
  for (const Object& child : o.children) Count(child, c);
}

std::string Path(const std::string& file) { return std::string(ZZ_TESTDATA) + "/xfile/" + file; }

const std::map<std::string, int> kCube = {{"AnimTicksPerSecond", 1}, {"Frame", 2}, {"FrameTransformMatrix", 2},
                                          {"Material", 1}, {"Mesh", 1}, {"MeshMaterialList", 1}, {"MeshNormals", 1},
                                          {"MeshTextureCoords", 1}, {"SkinWeights", 1}, {"VertexDuplicationIndices", 1},
                                          {"XSkinMeshHeader", 1}};
// Six sides with four corners each give 24 vertices, and two triangles per side give 12 faces.
const std::vector<MeshFacts> kCubeMesh = {{"Cube", 24, 12, 24, 1, 12, 24}};

// The counts are independent of each other, so none can be derived from another: mesh-guard in
// heli.x has 8 vertices but 2 normals, and mslogo.x has more normals than vertices. An unnamed
// mesh is listed with an empty name.
const FileFacts kFacts[] = {
    {"ball.x",
     {{"Material", 10}, {"Mesh", 1}, {"MeshMaterialList", 1}, {"MeshNormals", 1}, {"MeshTextureCoords", 1}, {"TextureFilename", 3}},
     1,
     {{"Sphere01", 672, 224, 672, 1, 224, 672}}},
    {"bigship1.x",
     {{"Frame", 1}, {"FrameTransformMatrix", 1}, {"Material", 5}, {"Mesh", 1}, {"MeshMaterialList", 1}, {"MeshNormals", 1},
      {"MeshTextureCoords", 1}, {"VertexDuplicationIndices", 1}},
     0,
     {{"", 4647, 8686, 4647, 5, 8686, 4647}}},
    {"Dwarf.x",
     {{"Frame", 13}, {"FrameTransformMatrix", 13}, {"Material", 9}, {"Mesh", 6}, {"MeshMaterialList", 6}, {"MeshNormals", 6},
      {"MeshTextureCoords", 6}, {"TextureFilename", 9}, {"VertexDuplicationIndices", 6}},
     0,
     {{"Sword_newShape", 1116, 372, 1116, 1, 372, 1116},
      {"backpack_newShape", 318, 106, 318, 1, 106, 318},
      {"Body1Shape", 5946, 1982, 5946, 4, 1982, 5946},
      {"Armor_newShape", 4992, 1664, 4992, 1, 1664, 4992},
      {"Face_gear_newShape", 884, 296, 884, 1, 296, 884},
      {"Head_newShape", 2550, 850, 2550, 1, 850, 2550}}},
    {"fromtruespace_bin32.x",
     {{"Frame", 1}, {"FrameTransformMatrix", 1}, {"Header", 1}, {"Material", 1}, {"Mesh", 1}, {"MeshMaterialList", 1},
      {"MeshNormals", 1}, {"MeshTextureCoords", 1}},
     0,
     {{"FeedTheDinoGPUMesh", 4132, 6656, 4132, 1, 6656, 4132}}},
    {"heli.x",
     {{"Frame", 10}, {"Header", 1}, {"Material", 9}, {"Mesh", 9}, {"MeshMaterialList", 9}, {"MeshNormals", 9}},
     0,
     {{"mesh-guard", 8, 7, 2, 1, 7, 0},
      {"mesh-stab", 16, 12, 6, 1, 12, 0},
      {"mesh-tail", 16, 14, 12, 1, 14, 0},
      {"mesh-rrotor", 40, 22, 22, 1, 22, 0},
      {"mesh-mroter", 40, 22, 22, 1, 22, 0},
      {"mesh-shaft", 24, 22, 25, 1, 22, 0},
      {"mesh-l1grp", 56, 56, 53, 1, 56, 0},
      {"mesh-skid", 112, 108, 14, 1, 108, 0},
      {"mesh-cpit", 109, 114, 106, 1, 114, 0}}},
    {"mslogo.x",
     {{"Header", 1}, {"Material", 1}, {"Mesh", 1}, {"MeshMaterialList", 1}, {"MeshNormals", 1}, {"MeshTextureCoords", 1}},
     0,
     {{"", 1334, 2668, 2854, 1, 1, 1334}}},
    {"scannerarm.x",
     {{"Frame", 1}, {"FrameTransformMatrix", 1}, {"Material", 1}, {"Mesh", 1}, {"MeshMaterialList", 1}, {"MeshNormals", 1},
      {"MeshTextureCoords", 1}, {"TextureFilename", 1}, {"VertexDuplicationIndices", 1}},
     0,
     {{"cylinder1", 18312, 6104, 18312, 1, 6104, 18312}}},
    {"sphere0.x",
     {{"Header", 1}, {"Material", 1}, {"Mesh", 1}, {"MeshMaterialList", 1}, {"MeshNormals", 1}, {"MeshTextureCoords", 1}},
     0,
     {{"", 56, 108, 56, 1, 1, 56}}},
    {"test_cube_binary.x", kCube, 1, kCubeMesh},
    {"test_cube_compressed.x", kCube, 1, kCubeMesh},
    {"test_cube_text.x", kCube, 1, kCubeMesh},
    // Its skin weights index out of range, which is the consumer's concern: the file parses.
    {"bad_malformed_skinweights_oob.x", kCube, 1, kCubeMesh},
    {"tiger.x",
     {{"Header", 1}, {"Material", 1}, {"Mesh", 1}, {"MeshMaterialList", 1}, {"MeshTextureCoords", 1}, {"TextureFilename", 1}},
     0,
     {{"Body1", 303, 599, 0, 1, 1, 303}}},
};

class CorpusTest : public ::testing::TestWithParam<FileFacts> {};

TEST_P(CorpusTest, LoadsWithTheReferenceCounts) {
  const FileFacts& facts = GetParam();
  Walk walk = WalkPath(Path(facts.file));
  ASSERT_EQ(walk.createResult, DXFILE_OK);
  // Running out of objects is the proper end of a walk. Any other code means it stopped early, and
  // counts from a partial tree would only add misleading failures, so the test ends here.
  ASSERT_EQ(walk.endResult, DXFILEERR_NOMOREOBJECTS) << walk.detail;
  Counted counted;
  for (const Object& o : walk.objects) Count(o, counted);
  // Comparing whole maps catches an unexpected template as well as a missing or miscounted one.
  EXPECT_EQ(counted.objects, facts.objects);
  EXPECT_EQ(counted.references, facts.references);
  // Has to be fatal, because the loop below indexes both lists with the same i.
  ASSERT_EQ(counted.meshes.size(), facts.meshes.size());
  for (std::size_t i = 0; i < facts.meshes.size(); ++i) {
    const MeshFacts& want = facts.meshes[i];
    const MeshFacts& got = counted.meshes[i];
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.vertices, want.vertices) << want.name;
    EXPECT_EQ(got.faces, want.faces) << want.name;
    EXPECT_EQ(got.normals, want.normals) << want.name;
    EXPECT_EQ(got.materials, want.materials) << want.name;
    EXPECT_EQ(got.faceIndexes, want.faceIndexes) << want.name;
    EXPECT_EQ(got.textureCoords, want.textureCoords) << want.name;
  }
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so "ball.x" becomes
// "ball_x". The names must also stay distinct after the replacement. The cast is needed since
// isalnum is undefined for negative char values.
std::string CaseName(const ::testing::TestParamInfo<FileFacts>& info) {
  std::string name = info.param.file;
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusTest, ::testing::ValuesIn(kFacts), CaseName);

TEST(CorpusBadFiles, CompressedCubeThatInflatesShortFailsWithACode) {
  Walk walk = WalkPath(Path("bad_OV_GetNextToken.x"));
  // Opening succeeds; the damage shows only once objects are read.
  ASSERT_EQ(walk.createResult, DXFILE_OK);
  // The end-of-objects code is a failure code too, so FAILED alone would also accept a walk that
  // reached the end normally.
  EXPECT_NE(walk.endResult, DXFILEERR_NOMOREOBJECTS);
  EXPECT_TRUE(win::FAILED(walk.endResult));
  EXPECT_FALSE(walk.detail.empty());
}

TEST(CorpusReferences, MaterialReferencesResolveToMaterials) {
  for (const char* file : {"ball.x", "test_cube_text.x", "test_cube_binary.x", "test_cube_compressed.x"}) {
    Walk walk = WalkPath(Path(file));
    int resolved = 0;
    // A lambda can't name itself, so the recursion goes through a std::function captured by
    // reference.
    std::function<void(const Object&)> visit = [&](const Object& o) {
      // Checks the type of the object the reference leads to. A reference that is found but
      // unresolved, or leads to something else, leaves the count short.
      if (o.isReference && o.resolved && o.resolvedType == TID_D3DRMMaterial) ++resolved;
      for (const Object& c : o.children) visit(c);
    };
    for (const Object& o : walk.objects) visit(o);
    // Matches the single reference that the facts record for each of these files.
    EXPECT_EQ(resolved, 1) << file;
  }
}

// The three encodings of the cube hold the same data blocks.
TEST(CorpusEncodings, TextBinaryAndCompressedCubesAgree) {
  // The text form is the yardstick; the other two are compared with it and not with each other.
  Walk text = WalkPath(Path("test_cube_text.x"));
  for (const char* file : {"test_cube_binary.x", "test_cube_compressed.x"}) {
    Walk other = WalkPath(Path(file));
    ASSERT_EQ(other.objects.size(), text.objects.size()) << file;
    // Descends both trees in step. A failed ASSERT returns only from the current call, so sibling
    // branches are still compared.
    std::function<void(const Object&, const Object&)> same = [&](const Object& a, const Object& b) {
      EXPECT_EQ(a.name, b.name);
      EXPECT_TRUE(a.type == b.type) << a.name;
      // Blocks of these two types hold only numbers and can be compared byte for byte. A string
      // member is stored as a pointer, which may differ between two loads of equal data.
      if (a.type == TID_D3DRMMesh || a.type == TID_D3DRMMeshMaterialList) {
        EXPECT_EQ(a.data, b.data) << a.name;
      }
      ASSERT_EQ(a.children.size(), b.children.size()) << a.name;
      for (std::size_t i = 0; i < a.children.size(); ++i) same(a.children[i], b.children[i]);
    };
    for (std::size_t i = 0; i < text.objects.size(); ++i) same(text.objects[i], other.objects[i]);
  }
}

}  // namespace
}  // namespace xfile::testing
