// The reader on small files of our own: every encoding yields the same objects, data blocks are
// laid out as the template declares, names, references, members, headers and resources.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/resources.h"
#include "platform/xfile/mszip_writer.h"
#include "tests/platform/xfile/fixtures.h"
#include "tests/platform/xfile/xfile_walk.h"

namespace xfile::testing {
namespace {

using win::ComPtr;

// Runs small X files through the reader and checks the results it gives back. Tests that look at
// whole trees load them through the Walk helpers, which gather objects until GetNextDataObject
// stops returning DXFILE_OK. Tests about single calls, lifetimes or repeated failures drive the
// COM interfaces directly, in the order create, register templates, open, fetch objects. Block
// checks use byte offsets, because the reader packs members without padding.
struct Encoding {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

// Pairs one sample with each combination of text or binary, 32-bit or 64-bit floats, and plain or
// compressed. The compressed entries wrap the same bytes that the plain writers produce, so a
// failure in only the zip entries points at decompression rather than parsing.
std::vector<Encoding> AllEncodings() {
  return {
      {"text32", Bytes(SampleText("xof 0303txt 0032"))},
      {"text64", Bytes(SampleText("xof 0302txt 0064"))},
      {"binary32", SampleBinary(false)},
      {"binary64", SampleBinary(true)},
      {"tzip", CompressMsZip(Bytes(SampleText()))},
      {"bzip32", CompressMsZip(SampleBinary(false))},
      {"bzip64", CompressMsZip(SampleBinary(true))},
  };
}

// Walks the packed layout: a WORD at 0, a DWORD at 2, three floats at 6, 10 and 14, then a string
// pointer at kSampleLabelOffset and the remaining members behind it. The ASSERT on the size
// returns from this helper only; the calling test carries on with its own checks.
void ExpectSampleBlock(const std::vector<std::uint8_t>& block) {
  ASSERT_EQ(block.size(), kSampleBlockSize);
  std::uint16_t w;
  std::memcpy(&w, block.data(), 2);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(DwordAt(block, 2), 3u);
  const float floats[] = {1.5f, 2.5f, 3.5f};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FloatAt(block, 6 + 4 * i), floats[i]);
  // A string member occupies one pointer in the block, so the offsets after it depend on the
  // pointer size of the build.
  const std::size_t after = kSampleLabelOffset + sizeof(const char*);
  const float rest[] = {1, 2, 3, 0.25f, 0.5f, 0.75f, 1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(FloatAt(block, after + 4 * i), rest[i]) << i;
  // The seven floats take 28 bytes, which puts the double at after + 28. That offset need not be a
  // multiple of eight, hence memcpy instead of a cast.
  double d;
  std::memcpy(&d, block.data() + after + 28, 8);
  EXPECT_EQ(d, 4.5);
}

// The expectations are the same for each encoding: a 64-bit float file must still give 4-byte
// FLOAT members, because the template and not the file's float size decides the block layout. A
// failed ASSERT ends the whole test, so the encodings after it are not tried.
TEST(ReaderEncodings, EveryEncodingYieldsTheSampleObjects) {
  for (const Encoding& e : AllEncodings()) {
    SCOPED_TRACE(e.name);
    Walk walk = WalkBytes(e.bytes);
    ASSERT_EQ(walk.createResult, DXFILE_OK);
    ASSERT_EQ(walk.endResult, DXFILEERR_NOMOREOBJECTS) << walk.detail;
    ASSERT_EQ(walk.objects.size(), 2u);
    const Object& red = walk.objects[0];
    EXPECT_TRUE(red.type == TID_D3DRMMaterial);
    EXPECT_EQ(red.name, "red");
    // Material is eleven floats, 11 * 4 = 44 bytes: four for the face colour, the power at offset
    // 16, then two colours of three.
    EXPECT_EQ(red.data.size(), 44u);
    EXPECT_EQ(FloatAt(red.data, 16), 5.0f);
    const Object& thing = walk.objects[1];
    EXPECT_EQ(thing.name, "thing");
    ExpectSampleBlock(thing.data);
    ASSERT_EQ(thing.children.size(), 2u);
    EXPECT_TRUE(thing.children[0].type == TID_D3DRMFrame);
    EXPECT_EQ(thing.children[0].name, "inner-frame");
    // The reference is listed as a child in file order, after the nested frame. It carries the
    // name of its target, and its own type stays unset; the target's template is in resolvedType.
    EXPECT_TRUE(thing.children[1].isReference);
    EXPECT_EQ(thing.children[1].name, "red");
    EXPECT_TRUE(thing.children[1].resolved);
    EXPECT_TRUE(thing.children[1].resolvedType == TID_D3DRMMaterial);
  }
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void; a failure is recorded
// and the function still returns.
ComPtr<IDirectXFile> ReaderWithStandardTemplates() {
  ComPtr<IDirectXFile> file;
  EXPECT_EQ(DirectXFileCreate(file.ReleaseAndGetAddressOf()), DXFILE_OK);
  auto templates = StandardTemplates();
  EXPECT_EQ(file->RegisterTemplates(templates.data(), static_cast<DWORD>(templates.size())), DXFILE_OK);
  return file;
}

// Opens the text and returns its first top-level object, handing the enumerator to the caller
// through keep. Callers pass temporary strings and the IDirectXFile is local, so both are gone
// while the caller still uses the object: names, data and children must not depend on either.
ComPtr<IDirectXFileData> FirstObject(const std::string& text, ComPtr<IDirectXFileEnumObject>& keep) {
  auto file = ReaderWithStandardTemplates();
  DXFILELOADMEMORY memory{text.data(), static_cast<DWORD>(text.size())};
  EXPECT_EQ(file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, keep.ReleaseAndGetAddressOf()), DXFILE_OK);
  ComPtr<IDirectXFileData> data;
  EXPECT_EQ(keep->GetNextDataObject(data.ReleaseAndGetAddressOf()), DXFILE_OK) << FailureDetail(keep.Get());
  return data;
}

TEST(ReaderData, StringsPointToTextThatLivesWithTheObject) {
  ComPtr<IDirectXFileEnumObject> enumerator;
  auto file = ReaderWithStandardTemplates();
  std::string text = SampleText();
  DXFILELOADMEMORY memory{text.data(), static_cast<DWORD>(text.size())};
  ASSERT_EQ(file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, enumerator.ReleaseAndGetAddressOf()), DXFILE_OK);
  ComPtr<IDirectXFileData> data;
  // The first call yields the material "red"; the second replaces it with "thing", the object that
  // has the label.
  enumerator->GetNextDataObject(data.ReleaseAndGetAddressOf());
  enumerator->GetNextDataObject(data.ReleaseAndGetAddressOf());
  enumerator.Reset();
  file.Reset();
  // Overwriting with the same length reuses the buffer, so a label that still pointed into the
  // source would read as x's and fail the comparison below.
  text.assign(text.size(), 'x');  // the source is gone too
  DWORD size = 0;
  void* block = nullptr;
  ASSERT_EQ(data->GetData(nullptr, &size, &block), DXFILE_OK);
  const char* label;
  // The block holds the address of the characters, not the characters. memcpy reads it because
  // packing gives no alignment for a pointer.
  std::memcpy(&label, static_cast<const std::uint8_t*>(block) + kSampleLabelOffset, sizeof label);
  EXPECT_STREQ(label, "hello");
}

// GetData with a member name returns a pointer into the same block as GetData with null, so the
// test compares address differences with offsets.
TEST(ReaderData, MembersAreFoundByName) {
  ComPtr<IDirectXFileEnumObject> enumerator;
  auto data = FirstObject(
      "xof 0303txt 0032 Mesh m { 3; 0;0;0;, 1;0;0;, 0;1;0;; 2; 3;0,1,2;, 4;0,1,2,0;; }", enumerator);
  struct Case {
    const char* member;
    std::size_t offset, size;
  };
  // Three vertices of 12 bytes make 36, so nFaces sits at 4 + 36 = 40 and faces at 44. A face is
  // its index count plus its indices: 4 + 3 * 4 = 16 for the triangle and 4 + 4 * 4 = 20 for the
  // quad, giving 80 in total.
  const Case cases[] = {{"nVertices", 0, 4}, {"vertices", 4, 36}, {"nFaces", 40, 4}, {"faces", 44, 16 + 20}};
  void* whole = nullptr;
  DWORD wholeSize = 0;
  ASSERT_EQ(data->GetData(nullptr, &wholeSize, &whole), DXFILE_OK);
  EXPECT_EQ(wholeSize, 80u);
  for (const Case& c : cases) {
    void* at = nullptr;
    DWORD size = 0;
    ASSERT_EQ(data->GetData(c.member, &size, &at), DXFILE_OK) << c.member;
    EXPECT_EQ(static_cast<std::uint8_t*>(at) - static_cast<std::uint8_t*>(whole), static_cast<std::ptrdiff_t>(c.offset)) << c.member;
    EXPECT_EQ(size, c.size) << c.member;
  }
  void* at = nullptr;
  DWORD size = 0;
  EXPECT_EQ(data->GetData("noSuchMember", &size, &at), DXFILEERR_BADDATAREFERENCE);
}

// On input size is the buffer's capacity, on output the length with its terminator. 79 characters
// need 80 bytes and just fit; 80 need 81 and are refused. An unnamed object succeeds with an empty
// string and size 1.
TEST(ReaderNames, NamesUpToSeventyNineCharactersFitTheLoadersBuffer) {
  for (std::size_t length : {0u, 1u, 79u, 80u, 200u}) {
    std::string name(length, 'n');
    ComPtr<IDirectXFileEnumObject> enumerator;
    auto data = FirstObject("xof 0303txt 0032 Frame " + name + " { }", enumerator);
    char buffer[80];
    DWORD size = sizeof buffer;
    HRESULT hr = data->GetName(buffer, &size);
    if (length < 80) {
      EXPECT_EQ(hr, DXFILE_OK) << length;
      EXPECT_EQ(std::string(buffer), name);
      EXPECT_EQ(size, length + 1);
    } else {
      EXPECT_EQ(hr, DXFILEERR_BADVALUE) << length;
      EXPECT_EQ(size, length + 1);  // the size it would need
    }
  }
}

// A reference with no target does not fail the file: the walk still ends normally and only that
// reference reports resolved as false.
TEST(ReaderReferences, ByNameByGuidAndUnresolved) {
  const std::string text = R"(xof 0303txt 0032
Material byname { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }
Material <01234567-89AB-CDEF-0123-456789ABCDEF> { 0;0;0;1;; 0; 0;0;0;; 0;0;0;; }
Mesh m { 1; 0;0;0;; 1; 3;0,0,0;;
  MeshMaterialList { 3; 1; 0;; { byname } { <01234567-89AB-CDEF-0123-456789ABCDEF> } { missing } }
})";
  Walk walk = WalkText(text);
  ASSERT_EQ(walk.endResult, DXFILEERR_NOMOREOBJECTS) << walk.detail;
  ASSERT_EQ(walk.objects.size(), 3u);
  // The third top-level object is the mesh, and its only child is the material list that holds the
  // references.
  const auto& refs = walk.objects[2].children.at(0).children;
  ASSERT_EQ(refs.size(), 3u);
  EXPECT_TRUE(refs[0].resolved);
  EXPECT_TRUE(refs[1].resolved);
  EXPECT_FALSE(refs[2].resolved);
}

// The first child is a nested frame, the second a reference to the frame that encloses it. Each
// must refuse the other's interface, since callers tell the two kinds apart by QueryInterface
// alone.
TEST(ReaderQueryInterface, DataAndReferencesAnswerForTheirOwnInterfaces) {
  ComPtr<IDirectXFileEnumObject> enumerator;
  auto data = FirstObject("xof 0303txt 0032 Frame f { Frame g { } { f } }", enumerator);
  ComPtr<IDirectXFileObject> child;
  ComPtr<IDirectXFileData> asData;
  ComPtr<IDirectXFileDataReference> asReference;
  ASSERT_EQ(data->GetNextObject(child.ReleaseAndGetAddressOf()), DXFILE_OK);
  EXPECT_EQ(child->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(asData.ReleaseAndGetAddressOf())), DXFILE_OK);
  EXPECT_EQ(child->QueryInterface(IID_IDirectXFileDataReference, reinterpret_cast<void**>(asReference.ReleaseAndGetAddressOf())),
            win::E_NOINTERFACE);
  ASSERT_EQ(data->GetNextObject(child.ReleaseAndGetAddressOf()), DXFILE_OK);
  EXPECT_EQ(child->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(asData.ReleaseAndGetAddressOf())),
            win::E_NOINTERFACE);
  ASSERT_EQ(child->QueryInterface(IID_IDirectXFileDataReference, reinterpret_cast<void**>(asReference.ReleaseAndGetAddressOf())),
            DXFILE_OK);
  ComPtr<IDirectXFileData> target;
  // The target is the parent "f" itself, so references can form cycles; code that follows them
  // recursively would not end.
  ASSERT_EQ(asReference->Resolve(target.ReleaseAndGetAddressOf()), DXFILE_OK);
  const GUID* type = nullptr;
  target->GetType(&type);
  EXPECT_TRUE(*type == TID_D3DRMFrame);
  EXPECT_EQ(data->GetNextObject(child.ReleaseAndGetAddressOf()), DXFILEERR_NOMOREOBJECTS);
}

// A header is exactly 16 characters: magic, version, format and float size. Each bad field has its
// own code, returned by CreateEnumObject. A good header with nothing behind it opens and ends at
// once with no objects.
TEST(ReaderHeaders, HeadersThatAreNotReadableXFilesFailAtOpen) {
  struct Case {
    const char* header;
    HRESULT expected;
  };
  const Case cases[] = {
      {"xof 0303txt 0032", DXFILE_OK},
      {"xof 0302bin 0064", DXFILE_OK},
      {"xof 0302bzip0064", DXFILEERR_BADFILE},  // no size field
      {"xof", DXFILEERR_BADFILETYPE},
      {"xog 0303txt 0032", DXFILEERR_BADFILETYPE},
      {"xof 0203txt 0032", DXFILEERR_BADFILEVERSION},
      {"xof 0303zip 0032", DXFILEERR_BADFILECOMPRESSIONTYPE},
      {"xof 0303txt 0016", DXFILEERR_BADFILEFLOATSIZE},
  };
  for (const Case& c : cases) {
    Walk walk = WalkText(c.header);
    EXPECT_EQ(walk.createResult, c.expected) << c.header;
    if (c.expected == DXFILE_OK) {
      EXPECT_EQ(walk.endResult, DXFILEERR_NOMOREOBJECTS) << c.header;
    }
  }
}

TEST(ReaderSources, FilesAndResources) {
  EXPECT_EQ(WalkPath("/nonexistent/dir/none.x").createResult, DXFILEERR_FILENOTFOUND);
  std::string text = SampleText();
  win::ResourceTable table;
  // The entry is added as "XFILE" and "Scene" but looked up as "xfile" and "SCENE", so matching
  // must ignore case for both type and name.
  table.Add("XFILE", "Scene", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  // The installed table is program-wide state and this one lives on the stack, so the previous
  // table has to be put back before the test returns. The checks in between are EXPECTs, which do
  // not return early, so the restore is reached even when one fails.
  const win::ResourceTable* previous = win::InstallProgramResources(&table);
  DXFILELOADRESOURCE found{nullptr, "SCENE", "xfile"};
  Walk walk = WalkFile(&found, DXFILELOAD_FROMRESOURCE);
  EXPECT_EQ(walk.createResult, DXFILE_OK);
  EXPECT_EQ(walk.objects.size(), 2u);
  DXFILELOADRESOURCE missing{nullptr, "other", "XFILE"};
  EXPECT_EQ(WalkFile(&missing, DXFILELOAD_FROMRESOURCE).createResult, DXFILEERR_RESOURCENOTFOUND);
  EXPECT_EQ(WalkFile(&found, 7).createResult, DXFILEERR_BADVALUE);
  win::InstallProgramResources(previous);
}

// Objects are parsed on demand: "a" is delivered before the damage inside "b" is met. After that
// the enumerator repeats the same code and does not skip ahead to the intact "c".
TEST(ReaderErrors, FailuresStayOnceTheFileIsDamaged) {
  ComPtr<IDirectXFileEnumObject> enumerator;
  auto file = ReaderWithStandardTemplates();
  std::string text = "xof 0303txt 0032 Frame a { } Frame b { Unknown x { } } Frame c { }";
  DXFILELOADMEMORY memory{text.data(), static_cast<DWORD>(text.size())};
  ASSERT_EQ(file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, enumerator.ReleaseAndGetAddressOf()), DXFILE_OK);
  ComPtr<IDirectXFileData> data;
  EXPECT_EQ(enumerator->GetNextDataObject(data.ReleaseAndGetAddressOf()), DXFILE_OK);
  EXPECT_EQ(enumerator->GetNextDataObject(data.ReleaseAndGetAddressOf()), DXFILEERR_NOTEMPLATE);
  // A failed call leaves the pointer empty instead of keeping the object of the previous call.
  EXPECT_FALSE(data);
  EXPECT_EQ(enumerator->GetNextDataObject(data.ReleaseAndGetAddressOf()), DXFILEERR_NOTEMPLATE);
  EXPECT_NE(FailureDetail(enumerator.Get()).find("Unknown"), std::string::npos);
}

}  // namespace
}  // namespace xfile::testing
