// The DirectX file reader's contract: COM-style interfaces over X files (text, binary, compressed),
// the result codes with their messages, the load options and the GUIDs of the standard templates.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/win/com.h"

namespace xfile {

using win::DWORD;
using win::GUID;
using win::HRESULT;
using win::IUnknown;
using win::REFIID;

// Every result code of the reader, defined once with its message.
#define XFILE_RESULT_CODES(X)                                                         \
  X(DXFILE_OK, 0x00000000u, "No error")                                               \
  X(DXFILEERR_BADOBJECT, 0x88760352u, "Object is invalid")                            \
  X(DXFILEERR_BADVALUE, 0x88760353u, "Parameter is invalid")                          \
  X(DXFILEERR_BADTYPE, 0x88760354u, "Object type is invalid")                         \
  X(DXFILEERR_BADSTREAMHANDLE, 0x88760355u, "Stream handle is invalid")               \
  X(DXFILEERR_BADALLOC, 0x88760356u, "Memory allocation failed")                      \
  X(DXFILEERR_NOTFOUND, 0x88760357u, "Object could not be found")                     \
  X(DXFILEERR_NOTDONEYET, 0x88760358u, "Operation has not completed")                 \
  X(DXFILEERR_FILENOTFOUND, 0x88760359u, "File could not be found")                   \
  X(DXFILEERR_RESOURCENOTFOUND, 0x8876035Au, "Resource could not be found")           \
  X(DXFILEERR_URLNOTFOUND, 0x8876035Bu, "URL could not be found")                     \
  X(DXFILEERR_BADRESOURCE, 0x8876035Cu, "Resource is invalid")                        \
  X(DXFILEERR_BADFILETYPE, 0x8876035Du, "File is not a DirectX file")                 \
  X(DXFILEERR_BADFILEVERSION, 0x8876035Eu, "File version is not valid")               \
  X(DXFILEERR_BADFILEFLOATSIZE, 0x8876035Fu, "Floating-point size is invalid")        \
  X(DXFILEERR_BADFILECOMPRESSIONTYPE, 0x88760360u, "File format is not supported")    \
  X(DXFILEERR_BADFILE, 0x88760361u, "File is invalid")                                \
  X(DXFILEERR_PARSEERROR, 0x88760362u, "File could not be parsed")                    \
  X(DXFILEERR_NOTEMPLATE, 0x88760363u, "No template available")                       \
  X(DXFILEERR_BADARRAYSIZE, 0x88760364u, "Array size is invalid")                     \
  X(DXFILEERR_BADDATAREFERENCE, 0x88760365u, "Data reference is invalid")             \
  X(DXFILEERR_INTERNALERROR, 0x88760366u, "Internal error")                           \
  X(DXFILEERR_NOMOREOBJECTS, 0x88760367u, "No more objects")                          \
  X(DXFILEERR_BADINTRINSICS, 0x88760368u, "Intrinsics are invalid")                   \
  X(DXFILEERR_NOMORESTREAMHANDLES, 0x88760369u, "No more stream handles")             \
  X(DXFILEERR_NOMOREDATA, 0x8876036Au, "No more data")                                \
  X(DXFILEERR_BADCACHEFILE, 0x8876036Bu, "Cache file is invalid")                     \
  X(DXFILEERR_NOINTERNET, 0x8876036Cu, "No internet connection")

#define XFILE_DEFINE_CODE(name, value, message) inline constexpr HRESULT name = win::MakeHResult(value);
XFILE_RESULT_CODES(XFILE_DEFINE_CODE)
#undef XFILE_DEFINE_CODE

// The message of a result code ("Unknown error" for codes that are not the reader's).
const char* ResultMessage(HRESULT code);
// The code's name ("DXFILEERR_PARSEERROR"), or nullptr for codes that are not the reader's.
const char* ResultName(HRESULT code);

// Load options of CreateEnumObject.
using DXFILELOADOPTIONS = DWORD;
inline constexpr DXFILELOADOPTIONS DXFILELOAD_FROMFILE = 0;      // source: const char* file name
inline constexpr DXFILELOADOPTIONS DXFILELOAD_FROMRESOURCE = 1;  // source: const DXFILELOADRESOURCE*
inline constexpr DXFILELOADOPTIONS DXFILELOAD_FROMMEMORY = 2;    // source: const DXFILELOADMEMORY*

using HMODULE = void*;

// A program resource: looked up by name and type (case-insensitive) in win::FindResource;
// the module handle is accepted and not used, since a program has one resource table here.
struct DXFILELOADRESOURCE {
  HMODULE hModule = nullptr;
  const char* lpName = nullptr;
  const char* lpType = nullptr;
};

// Bytes in memory, parsed in place: they must stay valid until the enumeration object is
// released (data objects already handed out keep copies of what they hold).
struct DXFILELOADMEMORY {
  const void* lpMemory = nullptr;
  DWORD dSize = 0;
};

// Interface identifiers of this reader.
inline constexpr GUID IID_IDirectXFile{0x6A1B5C10, 0x3E2F, 0x4B7A, {0x9C, 0x31, 0x52, 0x7E, 0x0D, 0x4A, 0x81, 0x01}};
inline constexpr GUID IID_IDirectXFileEnumObject{0x6A1B5C11, 0x3E2F, 0x4B7A, {0x9C, 0x31, 0x52, 0x7E, 0x0D, 0x4A, 0x81, 0x01}};
inline constexpr GUID IID_IDirectXFileObject{0x6A1B5C12, 0x3E2F, 0x4B7A, {0x9C, 0x31, 0x52, 0x7E, 0x0D, 0x4A, 0x81, 0x01}};
inline constexpr GUID IID_IDirectXFileData{0x6A1B5C13, 0x3E2F, 0x4B7A, {0x9C, 0x31, 0x52, 0x7E, 0x0D, 0x4A, 0x81, 0x01}};
inline constexpr GUID IID_IDirectXFileDataReference{0x6A1B5C14, 0x3E2F, 0x4B7A, {0x9C, 0x31, 0x52, 0x7E, 0x0D, 0x4A, 0x81, 0x01}};

// Common to data objects and references.
class IDirectXFileObject : public IUnknown {
 public:
  // Copies the name and its terminating zero into buffer; *size is the buffer's size on entry and
  // the bytes written on return. An unnamed object yields "". A buffer that is too small fails with
  // DXFILEERR_BADVALUE and sets *size to the size needed; a null buffer only asks for the size.
  virtual HRESULT GetName(char* buffer, DWORD* size) = 0;
  // The object's own GUID, or GUID_NULL when it has none.
  virtual HRESULT GetId(GUID* id) = 0;
};

class IDirectXFileData : public IDirectXFileObject {
 public:
  // member == nullptr: the whole data block. Otherwise the named top-level member of the template.
  // The block is laid out as the template declares, without padding: WORD 2 bytes, DWORD and FLOAT
  // 4, DOUBLE 8, CHAR/UCHAR/BYTE 1, arrays and nested templates inline, strings as a pointer
  // (sizeof(const char*)) to zero-terminated text. Block and strings live as long as the object.
  virtual HRESULT GetData(const char* member, DWORD* size, void** data) = 0;
  // The GUID of the object's template; the pointer lives as long as the object.
  virtual HRESULT GetType(const GUID** type) = 0;
  // The next child (a data object or a reference) in file order; DXFILEERR_NOMOREOBJECTS after the last.
  virtual HRESULT GetNextObject(IDirectXFileObject** child) = 0;
};

class IDirectXFileDataReference : public IDirectXFileObject {
 public:
  // The data object named (or identified) by the reference; DXFILEERR_BADDATAREFERENCE if the
  // file holds none.
  virtual HRESULT Resolve(IDirectXFileData** target) = 0;
};

class IDirectXFileEnumObject : public IUnknown {
 public:
  // The next top-level data object. DXFILEERR_NOMOREOBJECTS at a clean end; any other failure means
  // the file is damaged from there on, and every later call fails with the same code.
  virtual HRESULT GetNextDataObject(IDirectXFileData** object) = 0;
};

class IDirectXFile : public IUnknown {
 public:
  // Adds the templates of an X file (usually only template declarations) to this reader.
  virtual HRESULT RegisterTemplates(const void* data, DWORD size) = 0;
  // Opens a file, resource or memory block for enumeration. Fails for a missing source and for a
  // header that is not an X file this reader reads; damage further in shows in GetNextDataObject.
  virtual HRESULT CreateEnumObject(const void* source, DXFILELOADOPTIONS option,
                                   IDirectXFileEnumObject** enumerator) = 0;
};

HRESULT DirectXFileCreate(IDirectXFile** file);

// What went wrong in the last failed GetNextDataObject of an enumeration made by this reader, in
// words ("array faces is larger than the data left"); empty when nothing failed.
std::string FailureDetail(IDirectXFileEnumObject* enumerator);

// The standard template set, 35 templates from Header to RightHanded, as a binary template block
// ready for RegisterTemplates.
std::span<const std::uint8_t> StandardTemplates();

// GUIDs of the standard templates.
inline constexpr GUID TID_DXFILEHeader{0x3D82AB43, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMVector{0x3D82AB5E, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMCoords2d{0xF6F23F44, 0x7686, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMMatrix4x4{0xF6F23F45, 0x7686, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMColorRGBA{0x35FF44E0, 0x6C7C, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMColorRGB{0xD3E16E81, 0x7835, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMIndexedColor{0x1630B820, 0x7842, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMBoolean{0x4885AE61, 0x78E8, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMBoolean2d{0x4885AE63, 0x78E8, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMMaterialWrap{0x4885AE60, 0x78E8, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMTextureFilename{0xA42790E1, 0x7810, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMMaterial{0x3D82AB4D, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMMeshFace{0x3D82AB5F, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMMeshFaceWraps{0x4885AE62, 0x78E8, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMMeshTextureCoords{0xF6F23F40, 0x7686, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMMeshMaterialList{0xF6F23F42, 0x7686, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMMeshNormals{0xF6F23F43, 0x7686, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMMeshVertexColors{0x1630B821, 0x7842, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMMesh{0x3D82AB44, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMFrameTransformMatrix{0xF6F23F41, 0x7686, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMFrame{0x3D82AB46, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMFloatKeys{0x10DD46A9, 0x775B, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMTimedFloatKeys{0xF406B180, 0x7B3B, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMAnimationKey{0x10DD46A8, 0x775B, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMAnimationOptions{0xE2BF56C0, 0x840F, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMAnimation{0x3D82AB4F, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMAnimationSet{0x3D82AB50, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMInlineData{0x3A23EEA0, 0x94B1, 0x11D0, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMUrl{0x3A23EEA1, 0x94B1, 0x11D0, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMProgressiveMesh{0x8A63C360, 0x997D, 0x11D0, {0x94, 0x1C, 0x00, 0x80, 0xC8, 0x0C, 0xFA, 0x7B}};
inline constexpr GUID TID_D3DRMGuid{0xA42790E0, 0x7810, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMStringProperty{0x7F0F21E0, 0xBFE1, 0x11D1, {0x82, 0xC0, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x71}};
inline constexpr GUID TID_D3DRMPropertyBag{0x7F0F21E1, 0xBFE1, 0x11D1, {0x82, 0xC0, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x71}};
inline constexpr GUID TID_D3DRMExternalVisual{0x98116AA0, 0xBDBA, 0x11D1, {0x82, 0xC0, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x71}};
inline constexpr GUID TID_D3DRMRightHanded{0x7F5D5EA0, 0xD53A, 0x11D1, {0x82, 0xC0, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x71}};

}  // namespace xfile
