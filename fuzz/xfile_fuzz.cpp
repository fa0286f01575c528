// Fuzz target of the X-file reader. The first byte picks what the rest is fed to: the reader as
// a whole file, the reader after our MSZIP compression (so the fuzzer reaches the parser through
// the compressed forms too), or RegisterTemplates followed by a file that uses the templates.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/xfile/mszip_writer.h"
#include "platform/xfile/xfile.h"

namespace {

using namespace xfile;
using win::ComPtr;

void Visit(IDirectXFileData* data, int depth);

void VisitChild(IDirectXFileObject* child, int depth) {
  ComPtr<IDirectXFileData> data;
  if (child->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(data.ReleaseAndGetAddressOf())) == DXFILE_OK) {
    Visit(data.Get(), depth + 1);
    return;
  }
  ComPtr<IDirectXFileDataReference> reference;
  if (child->QueryInterface(IID_IDirectXFileDataReference, reinterpret_cast<void**>(reference.ReleaseAndGetAddressOf())) != DXFILE_OK)
    return;
  ComPtr<IDirectXFileData> target;
  if (reference->Resolve(target.ReleaseAndGetAddressOf()) == DXFILE_OK && depth < 4) Visit(target.Get(), depth + 1);
}

// Touches every byte of every block, so that a block shorter than it claims shows under ASan.
void Visit(IDirectXFileData* data, int depth) {
  char name[80];
  DWORD size = sizeof name;
  data->GetName(name, &size);
  const GUID* type = nullptr;
  data->GetType(&type);
  void* block = nullptr;
  DWORD blockSize = 0;
  volatile std::uint8_t sink = 0;
  if (data->GetData(nullptr, &blockSize, &block) == DXFILE_OK)
    for (DWORD i = 0; i < blockSize; ++i) sink = sink + static_cast<std::uint8_t*>(block)[i];
  for (const char* member : {"nVertices", "faces", "faceIndexes", "filename", "frameMatrix", "normals"})
    if (data->GetData(member, &blockSize, &block) == DXFILE_OK && blockSize > 0)
      sink = sink + static_cast<std::uint8_t*>(block)[blockSize - 1];
  ComPtr<IDirectXFileObject> child;
  while (data->GetNextObject(child.ReleaseAndGetAddressOf()) == DXFILE_OK) VisitChild(child.Get(), depth);
}

void Walk(IDirectXFile* file, const std::vector<std::uint8_t>& bytes) {
  DXFILELOADMEMORY memory{bytes.data(), static_cast<DWORD>(bytes.size())};
  ComPtr<IDirectXFileEnumObject> enumerator;
  if (file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, enumerator.ReleaseAndGetAddressOf()) != DXFILE_OK) return;
  ComPtr<IDirectXFileData> data;
  while (enumerator->GetNextDataObject(data.ReleaseAndGetAddressOf()) == DXFILE_OK) Visit(data.Get(), 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  ComPtr<IDirectXFile> file;
  DirectXFileCreate(file.ReleaseAndGetAddressOf());
  auto standard = StandardTemplates();
  file->RegisterTemplates(standard.data(), static_cast<DWORD>(standard.size()));
  std::vector<std::uint8_t> rest(data + 1, data + size);
  switch (data[0] % 3) {
    case 0:
      Walk(file.Get(), rest);
      break;
    case 1:
      try {
        Walk(file.Get(), CompressMsZip(rest));
      } catch (const std::exception&) {
        // Not an uncompressed X file: nothing to compress.
      }
      break;
    default:
      file->RegisterTemplates(rest.data(), static_cast<DWORD>(rest.size()));
      Walk(file.Get(), rest);
      break;
  }
  return 0;
}
