// The X-file scene loader: walks the reader's data objects (Frame, Mesh and the mesh's
// MeshMaterialList, MeshNormals and MeshTextureCoords children) and builds the node tree.
#include "wdx/xfile_loader.h"

#include <algorithm>
#include <span>

#include "platform/xfile/xfile.h"
#include "wdx/common/image_sources.h"
#include "wdx/host.h"

namespace wdx {

namespace {

using win::ComPtr;
using xfile::IDirectXFileData;
using xfile::IDirectXFileObject;

// Builds the node tree in one depth-first walk: LoadXFile opens the source and hands each
// top-level object to SceneLoader, which recurses through frames and reads each mesh with its
// children. Raw blocks go from ReadData to a block parser, and the parsed values are then written
// to a node. A frame or mesh node is built on its own and joins its parent only at the end of its
// parser, so one that fails is dropped with its subtree while its siblings still load. A mesh
// needs its geometry set first, then its faces, then any computed normals.
const win::GUID* TypeOf(IDirectXFileData& object) {
  const win::GUID* type = nullptr;
  return win::SUCCEEDED(object.GetType(&type)) ? type : nullptr;
}

// An object whose type cannot be read matches no type, so callers pass over it like an unknown
// one.
bool IsType(IDirectXFileData& object, const win::GUID& type) {
  const win::GUID* actual = TypeOf(object);
  return actual != nullptr && GUIDEqual(*actual, type);
}

// Names are read into an 80-byte buffer: at most 79 characters, a longer name fails.
bool ReadName(IDirectXFileObject& object, std::string& name) {
  char buffer[80] = {};
  win::DWORD size = sizeof buffer;
  if (win::FAILED(object.GetName(buffer, &size))) return false;
  // Ends the text inside the buffer whatever GetName wrote, so the assignment below cannot run
  // past it.
  buffer[sizeof buffer - 1] = 0;
  name = buffer;
  return true;
}

// The span borrows the reader's memory and copies nothing, so use it only while the object is
// alive. A null pointer with size 0 passes as an empty block, which the block parser then accepts
// or refuses.
bool ReadData(IDirectXFileData& object, std::span<const std::uint8_t>& block) {
  win::DWORD size = 0;
  void* data = nullptr;
  if (win::FAILED(object.GetData(nullptr, &size, &data)) || (data == nullptr && size != 0)) return false;
  block = std::span(static_cast<const std::uint8_t*>(data), size);
  return true;
}

// The next child of object that is a data object (references are skipped); false after the last.
bool NextChild(IDirectXFileData& object, ComPtr<IDirectXFileObject>& child) {
  // Each call moves the object's own cursor on, so its children can be walked once. Any failure,
  // not just the end of the list, ends the caller's loop.
  return win::SUCCEEDED(object.GetNextObject(child.ReleaseAndGetAddressOf()));
}

ComPtr<IDirectXFileData> AsData(IDirectXFileObject& object) {
  ComPtr<IDirectXFileData> data;
  if (win::FAILED(object.QueryInterface(xfile::IID_IDirectXFileData, reinterpret_cast<void**>(
                                                                          data.ReleaseAndGetAddressOf())))) {
    return nullptr;
  }
  return data;
}

// A reference child resolved to its data object.
ComPtr<IDirectXFileData> Resolved(IDirectXFileObject& object) {
  ComPtr<xfile::IDirectXFileDataReference> reference;
  ComPtr<IDirectXFileData> target;
  // If the query fails, || stops before Resolve is called through a null reference.
  if (win::FAILED(object.QueryInterface(xfile::IID_IDirectXFileDataReference,
                                        reinterpret_cast<void**>(reference.ReleaseAndGetAddressOf()))) ||
      win::FAILED(reference->Resolve(target.ReleaseAndGetAddressOf()))) {
    return nullptr;
  }
  return target;
}

class SceneLoader {
 public:
  explicit SceneLoader(const XFileLoadOptions& options) : options_(options) {}

  // Results are not checked here: a top-level object that fails adds nothing to root, and the
  // enumeration goes on.
  void ParseTopLevel(IDirectXFileData& object, TCD3DFileObject& root) {
    if (IsType(object, xfile::TID_D3DRMFrame)) {
      ParseFrame(object, root);
    } else if (IsType(object, xfile::TID_D3DRMMesh)) {
      ParseMesh(object, root);
    }
  }

 private:
  void Trace(const std::string& text) const {
    if (options_.host != nullptr && options_.host->LogType == dxlogAll) options_.host->WriteLog(text);
  }

  win::HRESULT ParseFrame(IDirectXFileData& object, TCD3DFileObject& parent);
  win::HRESULT ParseMesh(IDirectXFileData& object, TCD3DFileObject& parent);
  bool ApplyMeshChild(IDirectXFileData& child, const MeshBlock& mesh, TCD3DFileObject& node, bool& materialsSeen,
                      bool& normalsSeen);
  void AddFacesByMaterial(const MaterialListBlock& list, const FaceList& faces, TCD3DFileObject& node);
  void ParseMaterialList(IDirectXFileData& list, TCD3DFileObject& node);
  win::HRESULT ParseMaterial(IDirectXFileData& material, int slot, TCD3DFileObject& node);
  bool ReadTextureName(IDirectXFileData& material, std::string& name);

  // Held by reference, so the options must outlive the loader.
  const XFileLoadOptions& options_;
};

win::HRESULT SceneLoader::ParseFrame(IDirectXFileData& object, TCD3DFileObject& parent) {
  std::string name;
  if (!ReadName(object, name)) return win::E_FAIL;
  Trace("TWDirect3DxFile.ParseFrame: " + name);
  auto node = std::make_unique<TCD3DFileObject>(options_.host, name);
  ComPtr<IDirectXFileObject> child;
  while (NextChild(object, child)) {
    ComPtr<IDirectXFileData> data = AsData(*child);
    if (!data) continue;  // references under a frame are not followed
    if (IsType(*data, xfile::TID_D3DRMFrame)) {
      ParseFrame(*data, *node);
    } else if (IsType(*data, xfile::TID_D3DRMMesh)) {
      ParseMesh(*data, *node);
    } else if (IsType(*data, xfile::TID_D3DRMFrameTransformMatrix)) {
      std::span<const std::uint8_t> block;
      // An unreadable matrix drops the whole frame, with the children parsed so far. A block that
      // is read but refused by its parser leaves the matrix as it was, identity at first; of
      // several accepted ones the last holds.
      if (!ReadData(*data, block)) return win::E_FAIL;
      if (auto matrix = ParseFrameMatrixBlock(block)) node->SetMatrix(*matrix);
    }
  }
  parent.AddChild(std::move(node));
  return win::S_OK;
}

win::HRESULT SceneLoader::ParseMesh(IDirectXFileData& object, TCD3DFileObject& parent) {
  std::string name;
  if (!ReadName(object, name)) return win::E_FAIL;
  Trace("TWDirect3DxFile.ParseMesh: " + name);
  std::span<const std::uint8_t> block;
  if (!ReadData(object, block)) return win::E_FAIL;
  const std::optional<MeshBlock> mesh = ParseMeshBlock(block);
  if (!mesh) return win::E_FAIL;
  auto node = std::make_unique<TCD3DFileObject>(options_.host, name);
  // Comes before the children are read because it sizes the vertex and index arrays that AddFace,
  // SetNormals and SetTextureCoords write into.
  node->SetMeshGeometry(mesh->positions, mesh->faces);
  bool materialsSeen = false, normalsSeen = false;
  ComPtr<IDirectXFileObject> child;
  while (NextChild(object, child)) {
    ComPtr<IDirectXFileData> data = AsData(*child);
    // A child that is not a data object is passed over, but a data child that fails drops the
    // whole mesh.
    if (data && !ApplyMeshChild(*data, *mesh, *node, materialsSeen, normalsSeen)) return win::E_FAIL;
  }
  // Without a material list all faces go to slot 0, which has a material from the node's
  // constructor.
  if (!materialsSeen) node->AddFace(0, mesh->faces, 0, mesh->faces.Count());
  // Must follow the AddFace calls, since it works from the index list they fill; before them it
  // would find only zero-area triangles.
  if (!normalsSeen) node->ComputeNormals();
  parent.AddChild(std::move(node));
  return win::S_OK;
}

// False when the child's data block cannot be read (or is too short for its own counts).
bool SceneLoader::ApplyMeshChild(IDirectXFileData& child, const MeshBlock& mesh, TCD3DFileObject& node,
                                 bool& materialsSeen, bool& normalsSeen) {
  std::span<const std::uint8_t> block;
  // The block is read before the type is known, so an unreadable child fails the mesh even if its
  // type is of no interest here.
  if (!ReadData(child, block)) return false;
  const std::size_t vertexCount = mesh.positions.size();
  if (IsType(child, xfile::TID_D3DRMMeshMaterialList)) {
    const std::optional<MaterialListBlock> list = ParseMaterialListBlock(block);
    if (!list) return false;
    AddFacesByMaterial(*list, mesh.faces, node);
    ParseMaterialList(child, node);
    materialsSeen = true;
  } else if (IsType(child, xfile::TID_D3DRMMeshNormals)) {
    const auto normals = ParseNormalsBlock(block);
    if (!normals) return false;
    // Normals are taken only when there is one per vertex. With 24 vertices and 8 normals the flag
    // stays false, and ParseMesh computes them instead.
    if (normals->size() == vertexCount) {
      node.SetNormals(*normals);
      normalsSeen = true;
    }
  } else if (IsType(child, xfile::TID_D3DRMMeshTextureCoords)) {
    const auto coords = ParseTextureCoordsBlock(block);
    if (!coords) return false;
    if (coords->size() == vertexCount) node.SetTextureCoords(*coords);
  }
  return true;
}

// Material by material, each material's faces in face order; a single material or a list that
// does not cover every face puts all faces on material 0.
void SceneLoader::AddFacesByMaterial(const MaterialListBlock& list, const FaceList& faces, TCD3DFileObject& node) {
  // With a single material the face indexes are not looked at, so values out of range do no harm
  // there.
  if (list.materialCount == 1 || list.faceIndexes.size() != faces.Count()) {
    node.AddFace(0, faces, 0, faces.Count());
    return;
  }
  // The same calls as a pass over the faces for every material m < materialCount, without
  // visiting materials that no face uses (a file may declare billions).
  std::vector<std::size_t> order;
  for (std::size_t j = 0; j < list.faceIndexes.size(); ++j) {
    if (list.faceIndexes[j] < list.materialCount) order.push_back(j);
  }
  // AddFace appends at the end of a slot's index range, so slots must be filled in ascending order
  // or a later call would overwrite the next slot's indices. The stable sort also keeps file order
  // within a material: indexes 1, 0, 1, 0 give the face order 1, 3, 0, 2.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return list.faceIndexes[a] < list.faceIndexes[b]; });
  for (std::size_t j : order) {
    // Clamped so that the cast cannot turn negative: 0x80000000 becomes 0x7FFFFFFF, which AddFace
    // ignores like any slot from 16 up.
    const auto material = static_cast<int>(std::min<std::uint32_t>(list.faceIndexes[j], 0x7FFFFFFF));
    node.AddFace(material, faces, j, 1);
  }
}

void SceneLoader::ParseMaterialList(IDirectXFileData& list, TCD3DFileObject& node) {
  int slot = 0;
  ComPtr<IDirectXFileObject> child;
  while (NextChild(list, child)) {
    ComPtr<IDirectXFileData> material = AsData(*child);
    // Materials can be written in place or named by reference; both end up as a data object here.
    if (!material) material = Resolved(*child);
    if (!material || !IsType(*material, xfile::TID_D3DRMMaterial)) continue;
    ParseMaterial(*material, slot, node);
    // Keeps later materials in step with the face indexes: if the second of three fails, the third
    // still goes to slot 2.
    ++slot;  // also after a material that could not be read
  }
}

// Everything is read before the node is touched, so a failure leaves the slot with the material
// and texture name it had.
win::HRESULT SceneLoader::ParseMaterial(IDirectXFileData& object, int slot, TCD3DFileObject& node) {
  std::span<const std::uint8_t> block;
  if (!ReadData(object, block)) return win::E_FAIL;
  const std::optional<MaterialBlock> m = ParseMaterialBlock(block);
  if (!m) return win::E_FAIL;
  D3DMATERIAL7 material{};
  // The one face colour, alpha included, serves as both diffuse and ambient; SetMaterialSlot later
  // judges translucency by the diffuse alpha.
  material.diffuse = m->faceColor;
  material.ambient = m->faceColor;
  material.specular = {m->specular[0], m->specular[1], m->specular[2], 0};
  material.emissive = {m->emissive[0], m->emissive[1], m->emissive[2], 0};
  material.power = m->power;
  std::string texture;
  if (!ReadTextureName(object, texture)) return win::E_FAIL;
  node.SetMaterialSlot(slot, material, texture);
  return win::S_OK;
}

// Looks at the material's first child only. False when it is a TextureFilename that cannot be read.
bool SceneLoader::ReadTextureName(IDirectXFileData& material, std::string& name) {
  ComPtr<IDirectXFileObject> child;
  // No child means no texture: name stays empty and the material is still good.
  if (!NextChild(material, child)) return true;
  ComPtr<IDirectXFileData> data = AsData(*child);
  if (!data || !IsType(*data, xfile::TID_D3DRMTextureFilename)) return true;
  std::span<const std::uint8_t> block;
  std::optional<std::string> text;
  if (!ReadData(*data, block) || !(text = ParseTextureFilenameBlock(block))) return false;
  name = *text;
  // The name is the key for the whole life of the texture: RenderMesh looks the surface up by it,
  // and the node's destructor removes it from the host.
  if (options_.autoLoadResources && options_.host != nullptr) {
    options_.host->CreateNewSurface(name, 0, 0, 0, 0, 0, 0, dxmtAuto, sdFromFile, dxstTexture, nullptr, 0);
  }
  // Runs after any surface request, with or without a host, and once per material, so a texture
  // shared by two materials is reported twice. The test is needed because calling an empty
  // std::function throws.
  if (options_.onTextureFilename) options_.onTextureFilename(name);
  return true;
}

// Opens the enumeration over a file or over the resource named like it without extension.
win::HRESULT OpenEnumeration(xfile::IDirectXFile& reader, const std::string& name, bool fromResource,
                             ComPtr<xfile::IDirectXFileEnumObject>& enumeration) {
  if (!fromResource) {
    return reader.CreateEnumObject(name.c_str(), xfile::DXFILELOAD_FROMFILE, enumeration.ReleaseAndGetAddressOf());
  }
  // Kept in a local because lpName only points at its characters, which must last until
  // CreateEnumObject returns.
  const std::string resourceName = WithoutExtension(name);
  xfile::DXFILELOADRESOURCE resource;
  resource.lpName = resourceName.c_str();
  resource.lpType = "XFILE";
  return reader.CreateEnumObject(&resource, xfile::DXFILELOAD_FROMRESOURCE, enumeration.ReleaseAndGetAddressOf());
}

}  // namespace

win::HRESULT LoadXFile(const std::string& name, bool fromResource, const XFileLoadOptions& options,
                       std::unique_ptr<TCD3DFileObject>& root) {
  // Drops the old scene before anything is loaded. Its destructors remove texture names from the
  // host, and run later they could take away surfaces just created under the same names.
  root.reset();
  ComPtr<xfile::IDirectXFile> reader;
  if (win::FAILED(xfile::DirectXFileCreate(reader.ReleaseAndGetAddressOf())) || !reader) return win::E_FAIL;
  const std::span<const std::uint8_t> templates = xfile::StandardTemplates();
  // The reader needs the templates to make sense of the objects, so they are registered before the
  // source is opened.
  if (win::FAILED(reader->RegisterTemplates(templates.data(), static_cast<win::DWORD>(templates.size())))) {
    return win::E_FAIL;
  }
  ComPtr<xfile::IDirectXFileEnumObject> enumeration;
  if (win::FAILED(OpenEnumeration(*reader, name, fromResource, enumeration)) || !enumeration) return win::E_FAIL;
  // An unnamed-type container: it is not a mesh and keeps the identity matrix, so it adds no
  // transform of its own to the top-level nodes.
  root = std::make_unique<TCD3DFileObject>(options.host, "D3DFile_Root");
  SceneLoader loader(options);
  ComPtr<IDirectXFileData> object;
  win::HRESULT hr;
  // The last result is kept in hr because it tells a normal end from a damaged file after the
  // loop.
  while (win::SUCCEEDED(hr = enumeration->GetNextDataObject(object.ReleaseAndGetAddressOf()))) {
    loader.ParseTopLevel(*object, *root);
  }
  // A damaged file leaves an empty scene.
  if (hr != xfile::DXFILEERR_NOMOREOBJECTS) root.reset();
  return win::S_OK;
}

}  // namespace wdx
