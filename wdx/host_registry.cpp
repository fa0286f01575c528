// The host's surface registry: creating surfaces and textures from images once per name, looking
// them up, destroying them; and the choice of a texture pixel format.
#include <cctype>
#include <cstdio>

#include "platform/d3d/d3d.h"
#include "platform/ddraw/ddraw.h"
#include "platform/win/program.h"
#include "wdx/basic_surface.h"
#include "wdx/common/image_sources.h"
#include "wdx/host.h"
#include "wdx/surface_copy.h"
#include "wdx/surface_registry.h"

namespace wdx {
namespace {

// Names match without regard to case; the frame loop looks surfaces up by name, so no copies.
bool SameName(const std::string& a, const std::string& b) {
  // Unequal lengths are rejected first, which is quick and also keeps b[i] in range in the loop
  // below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter: std::toupper is undefined for negative values other than EOF, and a plain
    // char above 0x7F can be negative. "Wall.bmp" and "WALL.BMP" count as the same name.
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (std::toupper(x) != std::toupper(y)) return false;
  }
  return true;
}

// Doubles from 1 until the value is reached: 0 and 1 give 1, 256 stays 256, 300 gives 512. The
// value must not exceed 0x80000000, because beyond that p would shift to 0 and the loop would not
// end.
unsigned SmallestPowerOfTwoAtLeast(unsigned value) {
  unsigned p = 1;
  while (p < value) p <<= 1;
  return p;
}

// Everything CreateNewSurface works with while it builds one surface.
struct SurfaceRequest {
  // Zero means not chosen: CreateNewSurface replaces a zero width or height with that of Primary,
  // and a zero b leaves the pixel format out of a plain surface's description.
  int w = 0, h = 0, b = 0;
  std::unique_ptr<gdi::Bitmap> bitmap;
  TTargaImage tga;
  bool wantAlpha = false;
  win::HRESULT errorCode = 0;
  std::string msg;
  win::ComPtr<ddraw::IDirectDrawSurface7> surface;

  // Failures are recorded instead of thrown, so that CreateNewSurface can free the image and the
  // surface before it raises the error. The code must be nonzero, since Failed tests just that;
  // the host's own failures pass 1.
  void Fail(win::HRESULT code, std::string text) {
    errorCode = code;
    msg = std::move(text);
  }
  bool Failed() const { return errorCode != 0; }
};

}  // namespace

// An entry dropped with its registry (the host destroyed while running) still frees its wrapper.
TSurfaceContainer::~TSurfaceContainer() {
  if (OwnsSurface && Surface) {
    Surface->Stop();
    delete Surface;
  }
}

// Slots emptied by DestroySurface are null and are skipped. The result is -1 for an unknown name
// or when no registry exists. CreateNewSurface does not add a name that is already found here, so
// at most one entry should match.
int TWDirectX::IndexOfSurface(const std::string& name) const {
  if (!registry_) return -1;
  int found = -1;
  for (std::size_t i = 0; i < registry_->size(); ++i) {
    const auto& entry = (*registry_)[i];
    if (entry && SameName(entry->Name, name)) found = static_cast<int>(i);
  }
  return found;
}

// Accepts out-of-range indexes, including the -1 of a failed IndexOfSurface, and returns null for
// them as for emptied slots. The registry keeps ownership of the container.
TSurfaceContainer* TWDirectX::GetSurfaceContainer(int index) const {
  if (!registry_ || index < 0 || index >= static_cast<int>(registry_->size())) return nullptr;
  return (*registry_)[static_cast<std::size_t>(index)].get();
}

TSurfaceContainer* TWDirectX::FindSurfaceContainer(const std::string& name) const {
  return GetSurfaceContainer(IndexOfSurface(name));
}

// The caller's pointer is overwritten in either case and becomes null when the name is unknown.
void TWDirectX::GetSurfaceByName(const std::string& name, win::ComPtr<ddraw::IDirectDrawSurface7>& surface) const {
  TSurfaceContainer* entry = FindSurfaceContainer(name);
  surface = entry && entry->Surface ? win::ComPtr<ddraw::IDirectDrawSurface7>::Share(entry->Surface->Surface())
                                    : nullptr;
}

// The slot is emptied, not erased, so indexes handed out earlier stay valid: after destroying 1 of
// 0, 1 and 2, surface 2 keeps its index and the next new surface gets 3.
void TWDirectX::DestroySurface(int index) {
  if (!registry_ || index < 0 || index >= static_cast<int>(registry_->size())) return;
  std::unique_ptr<TSurfaceContainer> entry = std::move((*registry_)[static_cast<std::size_t>(index)]);
  if (!entry) return;
  WriteTrace("TWDirectX.DestroySurface: " + std::to_string(index));
  if (entry->OwnsSurface) {
    entry->Surface->Stop();
    WriteTrace("TWDirectX.DestroySurface STOPPED: " + std::to_string(index));
    delete entry->Surface;
    // The container's destructor runs right after this and would delete the wrapper a second time
    // if the pointer were kept.
    entry->Surface = nullptr;
  }
}

void TWDirectX::DestroySurface(const std::string& name) {
  const int index = IndexOfSurface(name);
  if (index >= 0) DestroySurface(index);
}

// Returns the first match in the order of the format list, or -1. With usePalette the alpha and
// bit count arguments are ignored; otherwise both must match exactly, so a request for 24 bits
// does not accept a 32-bit format.
int TWDirectX::FindTextureFormat(bool usePalette, bool useAlpha, int bitCount) const {
  for (int i = 0; i < TextureFormatCount(); ++i) {
    TDDPixelFormat_DX6 f{};
    GetTextureFormat(i, f);
    if (f.dwFlags & 0x000E0000u) continue;
    if (usePalette) {
      if (f.dwFlags & ddraw::DDPF_PALETTEINDEXED8) return i;
      continue;
    }
    if (f.dwRGBBitCount < 16 || f.dwFourCC != 0 || f.dwRGBAlphaBitMask == 0xF000) continue;
    const bool hasAlpha = (f.dwFlags & ddraw::DDPF_ALPHAPIXELS) != 0;
    if (hasAlpha != useAlpha) continue;
    if (static_cast<int>(f.dwRGBBitCount) == bitCount) return i;
  }
  return -1;
}

namespace {

win::DWORD PlainFormat(int bits, ddraw::DDPIXELFORMAT& pf) {
  pf = {};
  pf.dwSize = ddraw::kPixelFormatSize;
  pf.dwRGBBitCount = static_cast<win::DWORD>(bits);
  switch (bits) {
    case 8: pf.dwFlags = 0x60; break;
    // These masks give red, green and blue five bits each (5-5-5) and leave the top bit unused.
    case 16: pf.dwFlags = 0x40, pf.dwRBitMask = 0x7C00, pf.dwGBitMask = 0x03E0, pf.dwBBitMask = 0x001F; break;
    case 24:
    case 32: pf.dwFlags = 0x40, pf.dwRBitMask = 0xFF0000, pf.dwGBitMask = 0x00FF00, pf.dwBBitMask = 0x0000FF; break;
    default: break;
  }
  // The caller adds this flag to its description; without it DirectDraw would ignore the format
  // filled in here.
  return ddraw::DDSD_PIXELFORMAT;
}

}  // namespace

// The request travels as void* because SurfaceRequest is local to this source file; the pointer
// must refer to one. Errors are left in the request for CreateNewSurface to raise.
void TWDirectX::CreatePlainSurface(void* requestPtr, TdxMemoryType memoryType, TdxSurfaceType type, Td3dTextr flags) {
  auto& r = *static_cast<SurfaceRequest*>(requestPtr);
  ddraw::DDSURFACEDESC2 desc{};
  desc.dwSize = ddraw::kSurfaceDescSize;
  desc.dwFlags = ddraw::DDSD_CAPS | ddraw::DDSD_HEIGHT | ddraw::DDSD_WIDTH;
  desc.dwWidth = static_cast<win::DWORD>(r.w);
  desc.dwHeight = static_cast<win::DWORD>(r.h);
  if (r.b != 0) desc.dwFlags |= PlainFormat(r.b, desc.ddpfPixelFormat);
  desc.ddsCaps.dwCaps = memoryType == dxmtSystemMemory   ? 0x840u
                        : memoryType == dxmtVideoMemory ? 0x4040u
                                                        : 0x40u;
  win::HRESULT hr = DDraw->CreateSurface(&desc, r.surface.ReleaseAndGetAddressOf(), nullptr);
  if (win::FAILED(hr)) return r.Fail(hr, ddraw::ErrorText(hr));
  if (type == dxstImage && r.bitmap) CopyBitmapToSurface(false, DDraw.Get(), r.surface.Get(), flags, *r.bitmap);
}

void TWDirectX::CreateTextureSurface(void* requestPtr, Td3dTextr flags, int stage, TdxSurfaceType type,
                                     ddraw::IDirectDrawSurface7* parent, int mipMapCount) {
  auto& r = *static_cast<SurfaceRequest*>(requestPtr);
  const win::DWORD texCaps = GetCurrentD3DDevice().DeviceDesc.dpcTriCaps.dwTextureCaps;
  ddraw::DDSURFACEDESC2 desc{};
  desc.dwSize = ddraw::kSurfaceDescSize;
  desc.dwFlags = 0x101007;
  desc.dwWidth = static_cast<win::DWORD>(r.w);
  desc.dwHeight = static_cast<win::DWORD>(r.h);
  desc.ddsCaps.dwCaps = ddraw::DDSCAPS_TEXTURE;
  desc.dwTextureStage = static_cast<win::DWORD>(stage);
  // A hardware device leaves it to Direct3D to move the texture into video memory when needed; a
  // software device reads its textures from system memory.
  if (Hardware) {
    desc.ddsCaps.dwCaps2 = ddraw::DDSCAPS2_TEXTUREMANAGE;
  } else {
    desc.ddsCaps.dwCaps |= ddraw::DDSCAPS_SYSTEMMEMORY;
  }
  if (mipMapCount != 0) {
    desc.dwFlags |= ddraw::DDSD_MIPMAPCOUNT;
    desc.dwMipMapCount = static_cast<win::DWORD>(mipMapCount);
    desc.ddsCaps.dwCaps |= ddraw::DDSCAPS_MIPMAP | ddraw::DDSCAPS_COMPLEX;
  }
  // Rounding comes before squaring, so the larger side is already a power of two: 300x200 becomes
  // 512x256 here, and 512x512 if the device also demands squares.
  if (texCaps & d3d::D3DPTEXTURECAPS_POW2) {
    desc.dwWidth = SmallestPowerOfTwoAtLeast(desc.dwWidth);
    desc.dwHeight = SmallestPowerOfTwoAtLeast(desc.dwHeight);
  }
  if (texCaps & d3d::D3DPTEXTURECAPS_SQUAREONLY) desc.dwWidth = desc.dwHeight = std::max(desc.dwWidth, desc.dwHeight);
  r.wantAlpha = (flags & d3dCREATEWITHALPHA) || (!r.tga.Pixels.empty() && r.tga.HasAlpha);
  bool useAlpha = r.wantAlpha;
  // Targa images and empty textures have no bitmap and so ask for 16 bits, unless a flag below
  // says otherwise.
  const int bitmapBits = r.bitmap ? r.bitmap->BitCount() : 16;
  bool usePalette = bitmapBits <= 8;
  int bitCount = bitmapBits;
  if (flags & d3d16BITSPERPIXEL) bitCount = 16;
  if (flags & d3d32BITSPERPIXEL) bitCount = 32;
  // A transparent colour needs a format with alpha. A bitmap of 8 bits or fewer then keeps its
  // palette only if the device supports alpha in palettes.
  if (flags & (d3dTRANSPARENTWHITE | d3dTRANSPARENTBLACK)) {
    useAlpha = true;
    if (usePalette) usePalette = (texCaps & d3d::D3DPTEXTURECAPS_ALPHAPALETTE) != 0;
  }
  GetTextureFormats(D3DDevice.Get());
  int index = FindTextureFormat(usePalette, useAlpha, bitCount);
  // The second try gives up the palette and the bit count but not the alpha choice: a 24-bit
  // bitmap on a device without a 24-bit format ends up in 16 bits.
  if (index == -1) index = FindTextureFormat(false, useAlpha, 16);
  if (index == -1) return r.Fail(1, "Looking for texture");
  GetTextureFormat(index, desc.ddpfPixelFormat);
  win::HRESULT hr;
  // With a parent nothing is created: the mipmap level already attached to it is fetched, and the
  // description built above goes unused.
  if (parent) {
    ddraw::DDSCAPS2 caps{};
    caps.dwCaps = ddraw::DDSCAPS_TEXTURE | ddraw::DDSCAPS_MIPMAP;
    hr = parent->GetAttachedSurface(&caps, r.surface.ReleaseAndGetAddressOf());
    if (win::FAILED(hr)) return r.Fail(hr, "GetAttachedSurface");
  } else {
    hr = DDraw->CreateSurface(&desc, r.surface.ReleaseAndGetAddressOf(), nullptr);
    if (win::FAILED(hr)) return r.Fail(hr, ddraw::ErrorText(hr));
    if (type == dxstEmptyTexture) return;
  }
  bool copied = true;
  if (r.bitmap) copied = CopyBitmapToSurface(true, DDraw.Get(), r.surface.Get(), flags, *r.bitmap);
  else if (!r.tga.Pixels.empty()) copied = CopyTargaToSurface(DDraw.Get(), r.surface.Get(), r.tga, flags);
  if (!copied) r.Fail(1, "CopyBitmapToSurface");
}

int TWDirectX::CreateNewSurface(const std::string& name, Td3dTextr flags, int width, int height, int bits,
                                TColor colorKey, int stage, TdxMemoryType memoryType,
                                TddSurfaceDimension surfaceDimension, TdxSurfaceType surfaceType,
                                ddraw::IDirectDrawSurface7* parent, int mipMapCount) {
  WriteTrace("TWDirectX.CreateNewSurface: " + name);
  // A known name returns its existing index whatever the other arguments are, and no image is
  // loaded.
  if (FindSurfaceContainer(name)) return IndexOfSurface(name);
  SurfaceRequest r;
  if (surfaceType != dxstEmptyImage && surfaceType != dxstEmptyTexture) LoadSurfaceImage(name, &r);
  if (!r.Failed()) {
    switch (surfaceDimension) {
      case sdFromFile: break;
      case sdFromScreen: r.w = Primary->Width, r.h = Primary->Height; break;
      // Zero arguments keep what the image gave: a 64x64 image with width 128 and height 0 is made
      // 128x64.
      case sdExact:
        if (width != 0) r.w = width;
        if (height != 0) r.h = height;
        if (bits != 0) r.b = bits;
        break;
      case sdFromWindow: r.w = OutputRect.Width(), r.h = OutputRect.Height(); break;
    }
    if (r.w == 0) r.w = Primary->Width;
    if (r.h == 0) r.h = Primary->Height;
    if (surfaceType == dxstEmptyImage || surfaceType == dxstImage) {
      CreatePlainSurface(&r, memoryType, surfaceType, flags);
    } else {
      CreateTextureSurface(&r, flags, stage, surfaceType, parent, mipMapCount);
    }
  }
  // The pixels have been copied by now, so the image is freed on success and failure alike, before
  // an error can be raised.
  r.bitmap.reset();
  r.tga.Pixels.clear();
  if (r.Failed()) {
    r.surface.Reset();
    char size[64];
    std::snprintf(size, sizeof(size), " (%dx%dx%d) ", r.w, r.h, r.b);
    RaiseError(ekDirectDraw, "TWDirectX.CreateNewSurface " + name + size + r.msg, r.errorCode);
  }
  return RegisterSurface(name, &r, colorKey, surfaceType, parent);
}

void TWDirectX::LoadSurfaceImage(const std::string& name, void* requestPtr) {
  auto& r = *static_cast<SurfaceRequest*>(requestPtr);
  bool fromResource = false;
  std::string fullName;
  if (!LocateFile(win::ProgramFileName(), name, PathImages, "IMAGE", fromResource, fullName)) {
    return r.Fail(1, "File not found");
  }
  if (!LoadImage(fullName, fromResource, r.bitmap, r.tga)) return r.Fail(1, "File not found");
  // Only the size is taken from the image. The bit depth stays 0 unless sdExact supplies one, even
  // for a loaded bitmap.
  if (r.bitmap) {
    r.w = r.bitmap->Width(), r.h = r.bitmap->Height();
  } else {
    r.w = r.tga.Width, r.h = r.tga.Height;
  }
}

int TWDirectX::RegisterSurface(const std::string& name, void* requestPtr, TColor colorKey, TdxSurfaceType type,
                               ddraw::IDirectDrawSurface7* parent) {
  auto& r = *static_cast<SurfaceRequest*>(requestPtr);
  auto entry = std::make_unique<TSurfaceContainer>();
  entry->Surface = new TWDirectDrawBasicSurface;
  entry->Surface->Start(this, r.surface.Get());
  // An empty image begins filled with its own colour key, so drawing it with that key shows
  // nothing until something is painted on it.
  if (type == dxstEmptyImage) entry->Surface->Fill(entry->Surface->ColorToPixel(colorKey));
  if (type != dxstMipMaps) entry->Surface->SetColorKey(colorKey);
  entry->Name = name;
  entry->WithAlpha = r.wantAlpha;
  entry->OwnsSurface = parent == nullptr;
  entry->Parent = win::ComPtr<ddraw::IDirectDrawSurface7>::Share(parent);
  if (!registry_) registry_.emplace();
  entry->Index = static_cast<int>(registry_->size());
  // The index is copied first because entry is null once it has been moved into the registry. It
  // equals the entry's position, which holds because slots are not erased.
  const int index = entry->Index;
  registry_->push_back(std::move(entry));
  WriteTrace("TWDirectX.CreateNewSurface: " + name + ", Result:" + std::to_string(index));
  return index;
}

}  // namespace wdx
