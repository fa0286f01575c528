// The COM face of the reader: DirectXFileCreate and the file, enumeration, data and reference
// objects. Internal failures arrive as FileError and leave here as result codes.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/win/resources.h"
#include "platform/xfile/document.h"
#include "platform/xfile/file_error.h"
#include "platform/xfile/member_lookup.h"
#include "platform/xfile/xfile.h"

namespace xfile {

namespace {

using win::ComObject;
using win::IID_IUnknown;

// Hands parsed X files to callers through COM interfaces. File keeps the registered templates and
// opens a source as a Document; the enumerator pulls top-level objects from that Document one at a
// time, and data objects lead on to their children and references. The enumerator and these
// objects share ownership of the Document, so the nodes and blocks they point into outlive the
// release of the enumerator. Parsing goes on during enumeration, so damage deep in a file shows up
// in GetNextDataObject and not in CreateEnumObject.
constexpr std::size_t kMaxFileSize = 512u * 1024 * 1024;

// Runs action and turns what it throws into a result code, since exceptions must not cross a COM
// call. The handlers go from specific to general: FileError and bad_alloc both derive from
// std::exception, so a general handler placed first would lose their codes. detail, when given, is
// written only on a throw and otherwise keeps its old text.
template <class Action>
HRESULT Guarded(Action action, std::string* detail = nullptr) {
  try {
    return action();
  } catch (const FileError& e) {
    if (detail) *detail = e.what();
    return e.code();
  } catch (const std::bad_alloc&) {
    if (detail) *detail = "out of memory";
    return DXFILEERR_BADALLOC;
  } catch (const std::exception& e) {
    if (detail) *detail = e.what();
    return DXFILEERR_INTERNALERROR;
  }
}

std::vector<std::uint8_t> ReadWholeFile(const char* path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
  if (!file) Fail(DXFILEERR_FILENOTFOUND, std::string("cannot open ") + path);
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[64 * 1024];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) {
    // Checked before the insert, so bytes never holds more than 512 MB.
    if (bytes.size() + got > kMaxFileSize) Fail(DXFILEERR_BADFILE, std::string(path) + " is too large");
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  if (std::ferror(file.get())) Fail(DXFILEERR_BADFILE, std::string("cannot read ") + path);
  return bytes;
}

// A file is read into memory of our own; resources live as long as the program, and memory
// blocks as long as their enumeration (the caller's promise), so those are parsed in place.
struct Source {
  // At most one of the two is filled: Document uses owned when it is not empty and view otherwise.
  std::vector<std::uint8_t> owned;
  std::span<const std::uint8_t> view;
};

Source LoadSource(const void* source, DXFILELOADOPTIONS option) {
  if (!source) Fail(DXFILEERR_BADVALUE, "no source given");
  if (option == DXFILELOAD_FROMFILE) return Source{ReadWholeFile(static_cast<const char*>(source)), {}};
  if (option == DXFILELOAD_FROMRESOURCE) {
    const auto* record = static_cast<const DXFILELOADRESOURCE*>(source);
    if (!record->lpName) Fail(DXFILEERR_BADVALUE, "resource without a name");
    auto bytes = win::FindResource(record->lpType ? record->lpType : "XFILE", record->lpName);
    if (!bytes) Fail(DXFILEERR_RESOURCENOTFOUND, std::string("no resource ") + record->lpName);
    return Source{{}, *bytes};
  }
  if (option == DXFILELOAD_FROMMEMORY) {
    const auto* record = static_cast<const DXFILELOADMEMORY*>(source);
    // A null address is accepted with size 0; the empty view then fails the header check as too
    // short.
    if (!record->lpMemory && record->dSize > 0) Fail(DXFILEERR_BADVALUE, "memory block without an address");
    return Source{{}, std::span(static_cast<const std::uint8_t*>(record->lpMemory), record->dSize)};
  }
  Fail(DXFILEERR_BADVALUE, "unknown load option");
}

// A null buffer only asks for the size. The size counts the terminator, so "Cube" needs 5 and an
// unnamed object 1. A buffer that is too small gets no text, but size still receives what is
// needed.
HRESULT CopyName(const std::string& name, char* buffer, DWORD* size) {
  if (!size) return DXFILEERR_BADVALUE;
  DWORD need = static_cast<DWORD>(name.size() + 1);
  if (!buffer) {
    *size = need;
    return DXFILE_OK;
  }
  if (*size < need) {
    *size = need;
    return DXFILEERR_BADVALUE;
  }
  std::memcpy(buffer, name.c_str(), need);
  *size = need;
  return DXFILE_OK;
}

// An object without a GUID is no error: the caller gets GUID_NULL and a success code.
HRESULT CopyId(const DataNode& node, GUID* id) {
  if (!id) return DXFILEERR_BADVALUE;
  *id = node.hasGuid ? node.guid : win::GUID_NULL;
  return DXFILE_OK;
}

class DataObject final : public ComObject<IDirectXFileData> {
 public:
  DataObject(std::shared_ptr<Document> document, DataNode* node) : document_(std::move(document)), node_(node) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return win::E_POINTER;
    *object = nullptr;
    // An unsupported interface is refused with the output already null; a granted one carries a
    // reference that the caller must release.
    if (iid != IID_IUnknown && iid != IID_IDirectXFileObject && iid != IID_IDirectXFileData) return win::E_NOINTERFACE;
    AddRef();
    *object = static_cast<IDirectXFileData*>(this);
    return DXFILE_OK;
  }
  HRESULT GetName(char* buffer, DWORD* size) override { return CopyName(node_->name, buffer, size); }
  HRESULT GetId(GUID* id) override { return CopyId(*node_, id); }
  // Gives a pointer into the template, not a copy, so it must not be used once the document is
  // gone.
  HRESULT GetType(const GUID** type) override {
    if (!type) return DXFILEERR_BADVALUE;
    *type = &node_->type->guid;
    return DXFILE_OK;
  }
  HRESULT GetData(const char* member, DWORD* size, void** data) override;
  HRESULT GetNextObject(IDirectXFileObject** child) override;

 private:
  std::shared_ptr<Document> document_;
  DataNode* node_;
  // The cursor belongs to this wrapper, not to the node, so another DataObject for the same node
  // starts again at the first child.
  std::size_t nextChild_ = 0;
};

class DataReference final : public ComObject<IDirectXFileDataReference> {
 public:
  DataReference(std::shared_ptr<Document> document, DataNode* node) : document_(std::move(document)), node_(node) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return win::E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDirectXFileObject && iid != IID_IDirectXFileDataReference)
      return win::E_NOINTERFACE;
    AddRef();
    *object = static_cast<IDirectXFileDataReference*>(this);
    return DXFILE_OK;
  }
  HRESULT GetName(char* buffer, DWORD* size) override { return CopyName(node_->name, buffer, size); }
  HRESULT GetId(GUID* id) override { return CopyId(*node_, id); }
  HRESULT Resolve(IDirectXFileData** target) override {
    if (!target) return DXFILEERR_BADVALUE;
    *target = nullptr;
    // Looks only among objects parsed so far, so a reference to a later object fails until the
    // enumeration has reached it.
    const DataNode* found = document_->Resolve(*node_);
    if (!found) return DXFILEERR_BADDATAREFERENCE;
    *target = new DataObject(document_, const_cast<DataNode*>(found));
    return DXFILE_OK;
  }

 private:
  std::shared_ptr<Document> document_;
  DataNode* node_;
};

// The caller gets a pointer into the document's block, not a copy, so changes made through it are
// seen by later calls. A null member selects the whole block.
HRESULT DataObject::GetData(const char* member, DWORD* size, void** data) {
  if (!size || !data) return DXFILEERR_BADVALUE;
  std::uint8_t* block = node_->block.data();
  if (!member) {
    *size = static_cast<DWORD>(node_->block.size());
    *data = block;
    return DXFILE_OK;
  }
  auto place = FindMember(*node_->type, node_->block, member);
  if (!place) return DXFILEERR_BADDATAREFERENCE;
  *size = static_cast<DWORD>(place->size);
  *data = block + place->offset;
  return DXFILE_OK;
}

HRESULT DataObject::GetNextObject(IDirectXFileObject** child) {
  if (!child) return DXFILEERR_BADVALUE;
  *child = nullptr;
  if (nextChild_ >= node_->children.size()) return DXFILEERR_NOMOREOBJECTS;
  DataNode* next = node_->children[nextChild_++];
  return Guarded([&] {
    if (next->isReference) *child = new DataReference(document_, next);
    else *child = new DataObject(document_, next);
    return DXFILE_OK;
  });
}

class EnumObject final : public ComObject<IDirectXFileEnumObject> {
 public:
  explicit EnumObject(std::shared_ptr<Document> document) : document_(std::move(document)) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return win::E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDirectXFileEnumObject) return win::E_NOINTERFACE;
    AddRef();
    *object = static_cast<IDirectXFileEnumObject*>(this);
    return DXFILE_OK;
  }
  HRESULT GetNextDataObject(IDirectXFileData** object) override {
    if (!object) return DXFILEERR_BADVALUE;
    *object = nullptr;
    // Once a call has failed, later calls repeat its code without touching the parser again.
    if (failure_ != DXFILE_OK) return failure_;
    HRESULT hr = Guarded(
        [&] {
          DataNode* node = document_->NextTopLevel();
          if (!node) return DXFILEERR_NOMOREOBJECTS;
          *object = new DataObject(document_, node);
          return DXFILE_OK;
        },
        &detail_);
    // Reaching the end is not a failure and is not stored, so the next call asks the document
    // again.
    if (hr != DXFILE_OK && hr != DXFILEERR_NOMOREOBJECTS) failure_ = hr;
    return hr;
  }
  const std::string& Detail() const { return detail_; }

 private:
  std::shared_ptr<Document> document_;
  HRESULT failure_ = DXFILE_OK;
  std::string detail_;
};

class File final : public ComObject<IDirectXFile> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return win::E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDirectXFile) return win::E_NOINTERFACE;
    AddRef();
    *object = static_cast<IDirectXFile*>(this);
    return DXFILE_OK;
  }

  // Parses into a temporary Document over the current templates, then builds a new set and puts it
  // in place last, so a failure on the way leaves templates_ as it was. The set is replaced rather
  // than changed, so documents opened earlier keep the templates they started with.
  HRESULT RegisterTemplates(const void* data, DWORD size) override {
    if (!data) return DXFILEERR_BADVALUE;
    return Guarded([&] {
      Document document(std::span(static_cast<const std::uint8_t*>(data), size), {}, templates_);
      // The objects are ignored; the loop runs for the templates that parsing declares on the way.
      while (document.NextTopLevel()) {
      }
      auto next = std::make_shared<TemplateSet>(templates_);
      for (const auto& t : document.Templates().Declared()) next->Add(t);
      templates_ = std::move(next);
      return DXFILE_OK;
    });
  }

  HRESULT CreateEnumObject(const void* source, DXFILELOADOPTIONS option, IDirectXFileEnumObject** enumerator) override {
    if (!enumerator) return DXFILEERR_BADVALUE;
    *enumerator = nullptr;
    return Guarded([&] {
      Source loaded = LoadSource(source, option);
      auto document = std::make_shared<Document>(loaded.view, std::move(loaded.owned), templates_);
      *enumerator = new EnumObject(std::move(document));
      return DXFILE_OK;
    });
  }

 private:
  std::shared_ptr<const TemplateSet> templates_ = std::make_shared<TemplateSet>();
};

}  // namespace

HRESULT DirectXFileCreate(IDirectXFile** file) {
  if (!file) return DXFILEERR_BADVALUE;
  *file = nullptr;
  return Guarded([&] {
    *file = new File();
    return DXFILE_OK;
  });
}

// dynamic_cast gives null for a null pointer or a foreign implementation, and the result is then
// an empty string.
std::string FailureDetail(IDirectXFileEnumObject* enumerator) {
  auto* own = dynamic_cast<EnumObject*>(enumerator);
  return own ? own->Detail() : std::string();
}

}  // namespace xfile
