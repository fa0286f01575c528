// The standard template block: generated from our text definitions, registrable, and declaring
// the 35 templates with the GUIDs and members the scene loader relies on.
#include <gtest/gtest.h>

#include <deque>
#include <string_view>
#include <unordered_map>

#include "platform/xfile/binary_writer.h"
#include "platform/xfile/parser.h"
#include "platform/xfile/standard_templates.h"
#include "platform/xfile/xfile.h"

namespace xfile {
namespace {

// Parses the text definitions of the standard templates and uses the result as the reference for
// the other forms. Parsed owns the storage the parser fills, ParseText runs the parser over it,
// and the tests then look at the declared templates. One test writes them back as binary and
// compares the bytes with the shipped block; others check order, GUIDs and layouts. The last test
// registers both forms through the COM interface instead.
struct Parsed {
  TemplateSet templates;
  // A deque keeps its elements in place as it grows at the end, so the DataNode pointers in byName
  // stay valid; a vector would move them.
  std::deque<DataNode> nodes;
  StringArena strings;
  BlockArena blocks;
  // The keys are views and own no text, so the characters they refer to have to live as long as
  // the map.
  std::unordered_map<std::string_view, DataNode*> byName;
};

// The parser expects the text behind the 16-character header, hence substr(16). The loop body is
// empty because the declarations are collected in p.templates as a side effect of reading to the
// end.
void ParseText(Parsed& p) {
  auto parser = MakeTextParser(StandardTemplatesText().substr(16), ParseTarget{p.templates, p.nodes, p.strings, p.blocks, p.byName});
  while (parser->NextTopLevel()) {
  }
}

TEST(StandardTemplates, BlockIsTheBinaryFormOfTheTextDefinitions) {
  Parsed p;
  ParseText(p);
  // True selects 64-bit floats, matching the "0064" in the header checked below.
  BinaryWriter writer(true);
  // Declared() keeps the order of declaration. The comparison is byte for byte, so moving a
  // definition in the text makes the block differ even if no template changes.
  for (const auto& t : p.templates.Declared()) writer.TemplateDeclaration(*t);
  auto block = StandardTemplates();
  ASSERT_EQ(std::vector<std::uint8_t>(block.begin(), block.end()), writer.Bytes())
      << "standard_templates_data.cpp is stale: regenerate it with xfile_template_gen";
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(block.data()), 16), "xof 0302bin 0064");
}

TEST(StandardTemplates, DeclaresTheThirtyFiveInOrderWithTheirGuids) {
  struct Expected {
    const char* name;
    GUID guid;
  };
  // Listed in declaration order, since the check goes by index. A template can only use ones
  // declared before it, so Vector and MeshFace must precede Mesh. A new template belongs at its
  // matching place here, or the entries after it fail too.
  const Expected expected[] = {
      {"Header", TID_DXFILEHeader}, {"Vector", TID_D3DRMVector}, {"Coords2d", TID_D3DRMCoords2d},
      {"Matrix4x4", TID_D3DRMMatrix4x4}, {"ColorRGBA", TID_D3DRMColorRGBA}, {"ColorRGB", TID_D3DRMColorRGB},
      {"IndexedColor", TID_D3DRMIndexedColor}, {"Boolean", TID_D3DRMBoolean}, {"Boolean2d", TID_D3DRMBoolean2d},
      {"MaterialWrap", TID_D3DRMMaterialWrap}, {"TextureFilename", TID_D3DRMTextureFilename},
      {"Material", TID_D3DRMMaterial}, {"MeshFace", TID_D3DRMMeshFace}, {"MeshFaceWraps", TID_D3DRMMeshFaceWraps},
      {"MeshTextureCoords", TID_D3DRMMeshTextureCoords}, {"MeshMaterialList", TID_D3DRMMeshMaterialList},
      {"MeshNormals", TID_D3DRMMeshNormals}, {"MeshVertexColors", TID_D3DRMMeshVertexColors}, {"Mesh", TID_D3DRMMesh},
      {"FrameTransformMatrix", TID_D3DRMFrameTransformMatrix}, {"Frame", TID_D3DRMFrame},
      {"FloatKeys", TID_D3DRMFloatKeys}, {"TimedFloatKeys", TID_D3DRMTimedFloatKeys},
      {"AnimationKey", TID_D3DRMAnimationKey}, {"AnimationOptions", TID_D3DRMAnimationOptions},
      {"Animation", TID_D3DRMAnimation}, {"AnimationSet", TID_D3DRMAnimationSet}, {"InlineData", TID_D3DRMInlineData},
      {"Url", TID_D3DRMUrl}, {"ProgressiveMesh", TID_D3DRMProgressiveMesh}, {"Guid", TID_D3DRMGuid},
      {"StringProperty", TID_D3DRMStringProperty}, {"PropertyBag", TID_D3DRMPropertyBag},
      {"ExternalVisual", TID_D3DRMExternalVisual}, {"RightHanded", TID_D3DRMRightHanded},
  };
  Parsed p;
  ParseText(p);
  const auto& declared = p.templates.Declared();
  // The equal sizes make it valid to index both lists with i below.
  ASSERT_EQ(declared.size(), std::size(expected));
  for (std::size_t i = 0; i < declared.size(); ++i) {
    EXPECT_EQ(declared[i]->name, expected[i].name);
    EXPECT_TRUE(declared[i]->guid == expected[i].guid) << expected[i].name;
  }
}

// The loader reads these blocks by fixed offsets: their layouts must not drift.
TEST(StandardTemplates, BlocksTheLoaderReadsHaveTheirFixedSizes) {
  Parsed p;
  ParseText(p);
  // uniform is the one primitive that the block consists of and values is how many of them it
  // holds, counted through embedded templates.
  struct Case {
    const char* name;
    Primitive uniform;
    std::uint32_t values;
  };
  // Material shows the flattening: ColorRGBA gives 4 floats, the power 1 and two ColorRGB 3 each,
  // 11 in all or 44 bytes. Either matrix is 16 floats, 64 bytes.
  const Case cases[] = {{"Vector", Primitive::Float, 3},    {"Coords2d", Primitive::Float, 2},
                        {"ColorRGBA", Primitive::Float, 4}, {"ColorRGB", Primitive::Float, 3},
                        {"Matrix4x4", Primitive::Float, 16}, {"FrameTransformMatrix", Primitive::Float, 16},
                        {"Material", Primitive::Float, 11}};
  for (const Case& c : cases) {
    const Template* t = p.templates.Find(c.name);
    ASSERT_NE(t, nullptr) << c.name;
    EXPECT_EQ(t->uniform, c.uniform) << c.name;
    EXPECT_EQ(t->uniformCount, c.values) << c.name;
  }
  // Openness decides which children a data object may have: Open takes any, Restricted only the
  // listed ones, Closed none. Closing Frame or Mesh would make files with nested frames or
  // material lists fail.
  EXPECT_EQ(p.templates.Find("Frame")->openness, Openness::Open);
  EXPECT_EQ(p.templates.Find("Mesh")->openness, Openness::Open);
  EXPECT_EQ(p.templates.Find("MeshMaterialList")->openness, Openness::Restricted);
  EXPECT_EQ(p.templates.Find("Vector")->openness, Openness::Closed);
}

// Declaring a known template again with the same definition is accepted, in binary and in text, so
// a file may carry its own copies of the standard templates.
TEST(StandardTemplates, RegisterTwiceAndDeclareAgainInAFile) {
  win::ComPtr<IDirectXFile> file;
  ASSERT_EQ(DirectXFileCreate(file.ReleaseAndGetAddressOf()), DXFILE_OK);
  auto block = StandardTemplates();
  EXPECT_EQ(file->RegisterTemplates(block.data(), static_cast<DWORD>(block.size())), DXFILE_OK);
  EXPECT_EQ(file->RegisterTemplates(block.data(), static_cast<DWORD>(block.size())), DXFILE_OK);
  std::string_view text = StandardTemplatesText();
  EXPECT_EQ(file->RegisterTemplates(text.data(), static_cast<DWORD>(text.size())), DXFILE_OK);
  // 40 bytes are the header and 24 bytes of the first declaration, which therefore breaks off in
  // the middle.
  EXPECT_EQ(file->RegisterTemplates(block.data(), 40), DXFILEERR_PARSEERROR);
  EXPECT_EQ(file->RegisterTemplates(nullptr, 0), DXFILEERR_BADVALUE);
}

}  // namespace
}  // namespace xfile
