// Test helper: walks a file through the COM interfaces.
#include "tests/platform/xfile/xfile_walk.h"

#include <cstring>

namespace xfile::testing {

namespace {

using win::ComPtr;

// Copies what the COM interfaces deliver into plain Object trees that outlive the reader. WalkFile
// sets up a reader, opens the source and passes each top-level object to ReadData, which calls
// ReadChild for its children; ReadChild calls ReadData again for nested data, hence this early
// declaration. The other Walk functions only prepare a source for WalkFile.
Object ReadData(IDirectXFileData* data, int depth);

// Asks for the data interface first and treats what refuses it as a reference. Of a target only
// the type is recorded, not its content: a frame that holds a reference to itself would otherwise
// recurse without end.
Object ReadChild(IDirectXFileObject* child, int depth) {
  ComPtr<IDirectXFileData> data;
  if (child->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(data.ReleaseAndGetAddressOf())) == DXFILE_OK)
    return ReadData(data.Get(), depth);
  Object ref;
  ref.isReference = true;
  ComPtr<IDirectXFileDataReference> reference;
  if (child->QueryInterface(IID_IDirectXFileDataReference, reinterpret_cast<void**>(reference.ReleaseAndGetAddressOf())) != DXFILE_OK)
    return ref;
  char name[256];
  DWORD size = sizeof name;
  if (reference->GetName(name, &size) == DXFILE_OK) ref.name = name;
  ComPtr<IDirectXFileData> target;
  if (reference->Resolve(target.ReleaseAndGetAddressOf()) == DXFILE_OK) {
    const GUID* type = nullptr;
    target->GetType(&type);
    ref.resolved = true;
    ref.resolvedType = *type;
  }
  return ref;
}

Object ReadData(IDirectXFileData* data, int depth) {
  Object object;
  const GUID* type = nullptr;
  data->GetType(&type);
  object.type = *type;
  char name[1024];
  DWORD size = sizeof name;
  if (data->GetName(name, &size) == DXFILE_OK) object.name = name;
  void* block = nullptr;
  DWORD blockSize = 0;
  if (data->GetData(nullptr, &blockSize, &block) == DXFILE_OK) {
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    // The bytes are copied, but a string member in them is still a pointer to text owned by the
    // COM object. It must not be followed once that object is released, which is why the filename
    // is copied here.
    object.data.assign(bytes, bytes + blockSize);
    const char* text = nullptr;
    if (object.type == TID_D3DRMTextureFilename && blockSize == sizeof text) {
      std::memcpy(&text, bytes, sizeof text);
      object.filename = text;
    }
  }
  ComPtr<IDirectXFileObject> child;
  // GetNextObject moves a cursor in the object, so the children can be read this way once. Any
  // code but DXFILE_OK ends the list.
  while (data->GetNextObject(child.ReleaseAndGetAddressOf()) == DXFILE_OK)
    object.children.push_back(ReadChild(child.Get(), depth + 1));
  return object;
}

}  // namespace

// Templates are registered before the source is opened, so files may use them undeclared. If
// opening fails, endResult keeps its initial 0, which equals DXFILE_OK; check createResult first.
// Objects read before a later failure stay in the result.
Walk WalkFile(const void* source, DWORD option) {
  Walk walk;
  ComPtr<IDirectXFile> file;
  DirectXFileCreate(file.ReleaseAndGetAddressOf());
  auto templates = StandardTemplates();
  file->RegisterTemplates(templates.data(), static_cast<DWORD>(templates.size()));
  ComPtr<IDirectXFileEnumObject> enumerator;
  walk.createResult = file->CreateEnumObject(source, option, enumerator.ReleaseAndGetAddressOf());
  if (walk.createResult != DXFILE_OK) return walk;
  ComPtr<IDirectXFileData> data;
  while ((walk.endResult = enumerator->GetNextDataObject(data.ReleaseAndGetAddressOf())) == DXFILE_OK)
    walk.objects.push_back(ReadData(data.Get(), 0));
  walk.detail = FailureDetail(enumerator.Get());
  return walk;
}

Walk WalkPath(const std::string& path) { return WalkFile(path.c_str(), DXFILELOAD_FROMFILE); }

// The memory descriptor only points at the bytes. That is enough because the walk is finished, and
// its results copied, before this returns.
Walk WalkBytes(const std::vector<std::uint8_t>& bytes) {
  DXFILELOADMEMORY memory{bytes.data(), static_cast<DWORD>(bytes.size())};
  return WalkFile(&memory, DXFILELOAD_FROMMEMORY);
}

Walk WalkText(const std::string& text) { return WalkBytes(std::vector<std::uint8_t>(text.begin(), text.end())); }

// Yields 0 when fewer than four bytes remain at the offset, so an expected 0 proves little unless
// the block size is checked too. In a 44-byte block the last valid offset is 40.
std::uint32_t DwordAt(const std::vector<std::uint8_t>& data, std::size_t offset) {
  std::uint32_t v = 0;
  if (offset + 4 <= data.size()) std::memcpy(&v, data.data() + offset, 4);
  return v;
}

float FloatAt(const std::vector<std::uint8_t>& data, std::size_t offset) {
  float v = 0;
  if (offset + 4 <= data.size()) std::memcpy(&v, data.data() + offset, 4);
  return v;
}

}  // namespace xfile::testing
