// Walks the data objects of an X file with the reader's COM interfaces.
#include "tests/demo/assets/graveyard_scan.h"

#include <cstring>

#include "platform/xfile/xfile.h"

namespace demo_test {
namespace {

using namespace xfile;
using win::ComPtr;

// Each object of the file is read as a raw block of DWORDs, and its children decide where the scan
// goes next. ScanGraveyard starts at the top-level objects, ScanFrame descends through nested
// frames to meshes, and ScanMesh hands the face count from ScanFaces to ScanMaterialList, which
// needs it to check coverage. The scanners share one SceneFacts, adding counts and problem texts
// to it, so a fault in one mesh does not stop the rest of the walk.
struct Block {
  const std::uint8_t* data = nullptr;
  DWORD size = 0;
  // The DWORD at byte offset at, or nothing when the block ends before it.
  bool Dword(std::size_t at, std::uint32_t& out) const {
    if (at + 4 > size) return false;
    std::memcpy(&out, data + at, 4);
    return true;
  }
};

// A failed GetData gives an empty block, whose size of 0 makes every Dword call return false. The
// bytes still belong to the object, so the block must not outlive it.
Block DataOf(IDirectXFileData* object) {
  Block block;
  void* data = nullptr;
  if (object->GetData(nullptr, &block.size, &data) != DXFILE_OK) return {};
  block.data = static_cast<const std::uint8_t*>(data);
  return block;
}

// The pointer starts as null and is tested before use, so callers can compare the result without a
// check of their own.
GUID TypeOf(IDirectXFileData* object) {
  const GUID* type = nullptr;
  object->GetType(&type);
  return type ? *type : GUID{};
}

// Children as data objects; references are resolved and counted.
std::vector<ComPtr<IDirectXFileData>> Children(IDirectXFileData* object, int* references) {
  std::vector<ComPtr<IDirectXFileData>> out;
  ComPtr<IDirectXFileObject> child;
  // The loop ends on any result but DXFILE_OK. A child that is neither data nor a resolvable
  // reference is left out of the list, which ScanMaterialList later notices as a wrong material
  // count.
  while (object->GetNextObject(child.ReleaseAndGetAddressOf()) == DXFILE_OK) {
    ComPtr<IDirectXFileData> data;
    ComPtr<IDirectXFileDataReference> reference;
    if (child->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(data.ReleaseAndGetAddressOf())) == DXFILE_OK) {
      out.push_back(data);
    } else if (child->QueryInterface(IID_IDirectXFileDataReference,
                                     reinterpret_cast<void**>(reference.ReleaseAndGetAddressOf())) == DXFILE_OK &&
               reference->Resolve(data.ReleaseAndGetAddressOf()) == DXFILE_OK) {
      if (references) ++*references;
      out.push_back(data);
    }
  }
  return out;
}

void ScanMaterial(IDirectXFileData* material, SceneFacts& facts) {
  for (const auto& child : Children(material, nullptr)) {
    if (!(TypeOf(child.Get()) == TID_D3DRMTextureFilename)) continue;
    const Block block = DataOf(child.Get());
    const char* name = nullptr;
    // A string member is stored as a char pointer, so the block must be exactly one pointer long
    // before its bytes are taken as one.
    if (block.size == sizeof name) std::memcpy(&name, block.data, sizeof name);
    if (name) facts.textures.insert(name);
  }
}

// Checks the face list and returns the number of faces; adds the fan triangles.
std::uint32_t ScanFaces(const Block& mesh, std::uint32_t vertices, SceneFacts& facts) {
  // The vertex count takes 4 bytes and each position 12, so with 3 vertices the face count is at
  // byte 40. The cast keeps the product from wrapping at 32 bits.
  std::size_t at = 4 + 12 * static_cast<std::size_t>(vertices);
  std::uint32_t faces = 0;
  if (!mesh.Dword(at, faces)) return facts.problems.push_back("mesh without a face count"), 0;
  at += 4;
  for (std::uint32_t f = 0; f < faces; ++f) {
    std::uint32_t n = 0;
    if (!mesh.Dword(at, n)) return facts.problems.push_back("face list cut short"), 0;
    for (std::uint32_t k = 0; k < n; ++k) {
      std::uint32_t index = 0;
      if (!mesh.Dword(at + 4 + 4 * k, index) || index >= vertices) return facts.problems.push_back("face index out of range"), 0;
    }
    // A face of n corners makes a fan of n - 2 triangles: a quad adds 2, and a face with fewer
    // than 3 corners adds none.
    facts.triangles += n >= 3 ? static_cast<int>(n) - 2 : 0;
    at += 4 + 4 * static_cast<std::size_t>(n);
  }
  return faces;
}

void ScanMaterialList(IDirectXFileData* list, std::uint32_t faces, SceneFacts& facts) {
  const Block block = DataOf(list);
  std::uint32_t materials = 0, indexes = 0;
  // Two counts lead the block and the indexes follow from byte 8. A mismatch returns before any
  // material is counted or its textures are collected.
  if (!block.Dword(0, materials) || !block.Dword(4, indexes) || indexes != faces)
    return facts.problems.push_back("material list does not cover every face");
  for (std::uint32_t i = 0; i < indexes; ++i) {
    std::uint32_t m = 0;
    if (!block.Dword(8 + 4 * static_cast<std::size_t>(i), m) || m >= materials) return facts.problems.push_back("bad material index");
  }
  int references = 0;
  const auto children = Children(list, &references);
  facts.materialReferences += references;
  // Children counts the resolved references among its results, so 3 children with 2 references
  // leave 1 inline material.
  facts.inlineMaterials += static_cast<int>(children.size()) - references;
  if (children.size() != materials) facts.problems.push_back("material list without one material per slot");
  if (materials > 1) ++facts.meshesWithSeveralMaterials;
  for (const auto& material : children) ScanMaterial(material.Get(), facts);
}

void ScanMesh(IDirectXFileData* mesh, SceneFacts& facts) {
  ++facts.meshes;
  const Block block = DataOf(mesh);
  std::uint32_t vertices = 0;
  if (!block.Dword(0, vertices)) return facts.problems.push_back("mesh without vertices");
  facts.maxVertices = std::max(facts.maxVertices, static_cast<int>(vertices));
  const std::uint32_t faces = ScanFaces(block, vertices, facts);
  bool normals = false, coords = false, materials = false;
  for (const auto& child : Children(mesh, nullptr)) {
    const GUID type = TypeOf(child.Get());
    std::uint32_t count = 0;
    // A child too short for a DWORD leaves count at 0, which matches only a mesh without vertices.
    DataOf(child.Get()).Dword(0, count);
    if (type == TID_D3DRMMeshNormals) normals = count == vertices;
    if (type == TID_D3DRMMeshTextureCoords) coords = count == vertices;
    // Presence alone sets the flag, because ScanMaterialList reports faults in the contents
    // itself.
    if (type == TID_D3DRMMeshMaterialList) materials = true, ScanMaterialList(child.Get(), faces, facts);
  }
  if (!normals || !coords || !materials) facts.problems.push_back("mesh lacks normals, coordinates or materials per vertex");
}

void ScanFrame(IDirectXFileData* frame, SceneFacts& facts) {
  ++facts.frames;
  bool matrix = false;
  for (const auto& child : Children(frame, nullptr)) {
    const GUID type = TypeOf(child.Get());
    // A transform is 16 floats of 4 bytes each.
    if (type == TID_D3DRMFrameTransformMatrix) matrix = DataOf(child.Get()).size == 64;
    if (type == TID_D3DRMFrame) ScanFrame(child.Get(), facts);
    if (type == TID_D3DRMMesh) ScanMesh(child.Get(), facts);
  }
  if (!matrix) facts.problems.push_back("frame without a 64-byte transform");
}

}  // namespace

SceneFacts ScanGraveyard(std::span<const std::uint8_t> file) {
  SceneFacts facts;
  ComPtr<IDirectXFile> reader;
  if (DirectXFileCreate(reader.ReleaseAndGetAddressOf()) != DXFILE_OK) return facts.readFailure = "no reader", facts;
  const auto templates = StandardTemplates();
  // The reader parses objects by their templates, so these are registered before the enumeration
  // is created.
  reader->RegisterTemplates(templates.data(), static_cast<DWORD>(templates.size()));
  DXFILELOADMEMORY memory{file.data(), static_cast<DWORD>(file.size())};
  ComPtr<IDirectXFileEnumObject> objects;
  if (reader->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, objects.ReleaseAndGetAddressOf()) != DXFILE_OK)
    return facts.readFailure = "not an X file", facts;
  ComPtr<IDirectXFileData> object;
  HRESULT result;
  while ((result = objects->GetNextDataObject(object.ReleaseAndGetAddressOf())) == DXFILE_OK) {
    if (TypeOf(object.Get()) == TID_D3DRMFrame) ScanFrame(object.Get(), facts);
    if (TypeOf(object.Get()) == TID_D3DRMMesh) ScanMesh(object.Get(), facts);
  }
  // Only running out of objects is a normal end. After any other result the facts gathered so far
  // are still returned, along with the reader's message.
  if (result != DXFILEERR_NOMOREOBJECTS) facts.readFailure = FailureDetail(objects.Get());
  return facts;
}

}  // namespace demo_test
