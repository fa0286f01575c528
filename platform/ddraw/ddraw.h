// Contract of our DirectDraw 7 stand-in: result codes, flags, records, interfaces and entry points
// with DirectX 7's names, argument order and meaning. Surfaces live in CPU memory; the machine's
// display (drivers, modes, capabilities, video memory) is an injectable DisplaySystem
// (platform/ddraw/display_system.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/gdi/dc.h"
#include "platform/win/com.h"
#include "platform/win/geometry.h"
#include "platform/win/window.h"

namespace ddraw {

using win::BOOL;
using win::DWORD;
using win::GUID;
using win::HRESULT;
using win::HWND;
using win::LONG;
using win::REFIID;
using win::RECT;
using win::WORD;
using gdi::HDC;
using HANDLE = void*;
using HMONITOR = void*;

// ---------------------------------------------------------------------------------------------
// Result codes. Every code is listed once, with its text, in the table below (ErrorText).

constexpr HRESULT MakeDDResult(std::uint32_t code) { return win::MakeHResult(0x88760000u | code); }

#define ZZ_DDRAW_RESULTS(X)                                                                              \
  X(DD_OK, 0, "The request completed successfully.")                                                     \
  X(DDERR_ALREADYINITIALIZED, MakeDDResult(5), "The object has already been initialized.")               \
  X(DDERR_CANNOTATTACHSURFACE, MakeDDResult(10), "This surface can not be attached to the requested surface.") \
  X(DDERR_CANNOTDETACHSURFACE, MakeDDResult(20), "This surface can not be detached from the requested surface.") \
  X(DDERR_CURRENTLYNOTAVAIL, MakeDDResult(40), "Support is currently not available.")                    \
  X(DDERR_GENERIC, win::E_FAIL, "Generic failure.")                                                      \
  X(DDERR_INVALIDCAPS, MakeDDResult(100), "One or more of the capability bits passed to the callback are incorrect.") \
  X(DDERR_INVALIDMODE, MakeDDResult(120), "DirectDraw does not support the requested mode.")              \
  X(DDERR_INVALIDOBJECT, MakeDDResult(130), "DirectDraw received a pointer that was an invalid DirectDraw object.") \
  X(DDERR_INVALIDPARAMS, win::E_INVALIDARG, "One or more of the parameters passed to the method are incorrect.") \
  X(DDERR_INVALIDPIXELFORMAT, MakeDDResult(145), "The pixel format was invalid as specified.")           \
  X(DDERR_INVALIDRECT, MakeDDResult(150), "The rectangle provided was invalid.")                          \
  X(DDERR_LOCKEDSURFACES, MakeDDResult(160), "The operation cannot be done because one or more surfaces are locked.") \
  X(DDERR_NOCOLORKEY, MakeDDResult(215), "The surface does not currently have a color key.")             \
  X(DDERR_NOCOOPERATIVELEVELSET, MakeDDResult(212), "Create function called without the cooperative level being set.") \
  X(DDERR_NOEXCLUSIVEMODE, MakeDDResult(225), "The operation requires the application to have exclusive mode.") \
  X(DDERR_NOFLIPHW, MakeDDResult(230), "Flipping visible surfaces is not supported.")                    \
  X(DDERR_NOTFOUND, MakeDDResult(255), "The requested item was not found.")                              \
  X(DDERR_OUTOFMEMORY, win::E_OUTOFMEMORY, "DirectDraw does not have enough memory to perform the operation.") \
  X(DDERR_OUTOFVIDEOMEMORY, MakeDDResult(380), "DirectDraw does not have enough display memory to perform the operation.") \
  X(DDERR_SURFACEALREADYATTACHED, MakeDDResult(410), "The surface is already attached to the surface it is being attached to.") \
  X(DDERR_SURFACEBUSY, MakeDDResult(430), "Access to the surface is refused because it is locked by another thread or in use.") \
  X(DDERR_SURFACELOST, MakeDDResult(450), "Access to the surface is refused because its memory was lost; restore it.") \
  X(DDERR_SURFACENOTATTACHED, MakeDDResult(460), "The requested surface is not attached.")               \
  X(DDERR_UNSUPPORTED, win::E_NOTIMPL, "The operation is not supported.")                                \
  X(DDERR_WASSTILLDRAWING, MakeDDResult(540), "The previous blit operation to or from this surface is incomplete.") \
  X(DDERR_NOCLIPPERATTACHED, MakeDDResult(575), "No clipper object is attached to the surface.")         \
  X(DDERR_NOHWND, MakeDDResult(569), "The clipper has no window handle, or no cooperative window was set.") \
  X(DDERR_NOTFLIPPABLE, MakeDDResult(582), "The surface is not part of a flipping chain.")               \
  X(DDERR_NOTLOCKED, MakeDDResult(584), "The surface was not locked; an unlock was attempted.")           \
  X(DDERR_CANTCREATEDC, MakeDDResult(585), "A device context could not be obtained for the surface.")     \
  X(DDERR_NODC, MakeDDResult(586), "No device context was ever created for this surface.")               \
  X(DDERR_NOTPALETTIZED, MakeDDResult(589), "The surface is not palettized.")                            \
  X(DDERR_NOPALETTEATTACHED, MakeDDResult(610), "No palette object is attached to the surface.")         \
  X(DDERR_DCALREADYCREATED, MakeDDResult(620), "A device context has already been returned for this surface.")

#define ZZ_DDRAW_DECLARE_RESULT(name, value, text) inline constexpr HRESULT name = value;
ZZ_DDRAW_RESULTS(ZZ_DDRAW_DECLARE_RESULT)
#undef ZZ_DDRAW_DECLARE_RESULT

// The text of a DirectDraw result code; a code that is not in the table gives "Unrecognized Error".
const char* ErrorText(HRESULT code);

// ---------------------------------------------------------------------------------------------
// Flags.

// DDSURFACEDESC2.dwFlags: which fields are valid.
constexpr DWORD DDSD_CAPS = 0x1;
constexpr DWORD DDSD_HEIGHT = 0x2;
constexpr DWORD DDSD_WIDTH = 0x4;
constexpr DWORD DDSD_PITCH = 0x8;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x20;
constexpr DWORD DDSD_ZBUFFERBITDEPTH = 0x40;
constexpr DWORD DDSD_ALPHABITDEPTH = 0x80;
constexpr DWORD DDSD_LPSURFACE = 0x800;
constexpr DWORD DDSD_PIXELFORMAT = 0x1000;
constexpr DWORD DDSD_CKDESTOVERLAY = 0x2000;
constexpr DWORD DDSD_CKDESTBLT = 0x4000;
constexpr DWORD DDSD_CKSRCOVERLAY = 0x8000;
constexpr DWORD DDSD_CKSRCBLT = 0x10000;
constexpr DWORD DDSD_MIPMAPCOUNT = 0x20000;
constexpr DWORD DDSD_REFRESHRATE = 0x40000;
constexpr DWORD DDSD_LINEARSIZE = 0x80000;
constexpr DWORD DDSD_TEXTURESTAGE = 0x100000;
constexpr DWORD DDSD_ALL = 0xFFF9EE;

// DDSCAPS2.dwCaps.
constexpr DWORD DDSCAPS_ALPHA = 0x2;
constexpr DWORD DDSCAPS_BACKBUFFER = 0x4;
constexpr DWORD DDSCAPS_COMPLEX = 0x8;
constexpr DWORD DDSCAPS_FLIP = 0x10;
constexpr DWORD DDSCAPS_FRONTBUFFER = 0x20;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr DWORD DDSCAPS_OVERLAY = 0x80;
constexpr DWORD DDSCAPS_PALETTE = 0x100;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr DWORD DDSCAPS_TEXTURE = 0x1000;
constexpr DWORD DDSCAPS_3DDEVICE = 0x2000;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x4000;
constexpr DWORD DDSCAPS_VISIBLE = 0x8000;
constexpr DWORD DDSCAPS_WRITEONLY = 0x10000;
constexpr DWORD DDSCAPS_ZBUFFER = 0x20000;
constexpr DWORD DDSCAPS_OWNDC = 0x40000;
constexpr DWORD DDSCAPS_MIPMAP = 0x400000;
constexpr DWORD DDSCAPS_ALLOCONLOAD = 0x4000000;
constexpr DWORD DDSCAPS_NONLOCALVIDMEM = 0x8000000;
constexpr DWORD DDSCAPS_LOCALVIDMEM = 0x10000000;
// DDSCAPS2.dwCaps2.
constexpr DWORD DDSCAPS2_TEXTUREMANAGE = 0x10;
constexpr DWORD DDSCAPS2_MIPMAPSUBLEVEL = 0x10000;
constexpr DWORD DDSCAPS2_D3DTEXTUREMANAGE = 0x20000;

// DDPIXELFORMAT.dwFlags.
constexpr DWORD DDPF_ALPHAPIXELS = 0x1;
constexpr DWORD DDPF_ALPHA = 0x2;
constexpr DWORD DDPF_FOURCC = 0x4;
constexpr DWORD DDPF_PALETTEINDEXED4 = 0x8;
constexpr DWORD DDPF_PALETTEINDEXEDTO8 = 0x10;
constexpr DWORD DDPF_PALETTEINDEXED8 = 0x20;
constexpr DWORD DDPF_RGB = 0x40;
constexpr DWORD DDPF_ZBUFFER = 0x400;
constexpr DWORD DDPF_PALETTEINDEXED1 = 0x800;
constexpr DWORD DDPF_PALETTEINDEXED2 = 0x1000;
constexpr DWORD DDPF_STENCILBUFFER = 0x4000;
constexpr DWORD DDPF_LUMINANCE = 0x20000;
constexpr DWORD DDPF_BUMPLUMINANCE = 0x40000;
constexpr DWORD DDPF_BUMPDUDV = 0x80000;

// IDirectDrawSurface7::Blt flags.
constexpr DWORD DDBLT_COLORFILL = 0x400;
constexpr DWORD DDBLT_DDFX = 0x800;
constexpr DWORD DDBLT_KEYDEST = 0x2000;
constexpr DWORD DDBLT_KEYDESTOVERRIDE = 0x4000;
constexpr DWORD DDBLT_KEYSRC = 0x8000;
constexpr DWORD DDBLT_KEYSRCOVERRIDE = 0x10000;
constexpr DWORD DDBLT_WAIT = 0x1000000;
constexpr DWORD DDBLT_DEPTHFILL = 0x2000000;
constexpr DWORD DDBLT_DONOTWAIT = 0x8000000;

// IDirectDrawSurface7::BltFast transfer types.
constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x0;
constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x1;
constexpr DWORD DDBLTFAST_DESTCOLORKEY = 0x2;
constexpr DWORD DDBLTFAST_WAIT = 0x10;
constexpr DWORD DDBLTFAST_DONOTWAIT = 0x20;

// Colour-key kinds (SetColorKey, GetColorKey).
constexpr DWORD DDCKEY_COLORSPACE = 0x1;
constexpr DWORD DDCKEY_DESTBLT = 0x2;
constexpr DWORD DDCKEY_DESTOVERLAY = 0x4;
constexpr DWORD DDCKEY_SRCBLT = 0x8;
constexpr DWORD DDCKEY_SRCOVERLAY = 0x10;

// IDirectDraw7::SetCooperativeLevel.
constexpr DWORD DDSCL_FULLSCREEN = 0x1;
constexpr DWORD DDSCL_ALLOWREBOOT = 0x2;
constexpr DWORD DDSCL_NOWINDOWCHANGES = 0x4;
constexpr DWORD DDSCL_NORMAL = 0x8;
constexpr DWORD DDSCL_EXCLUSIVE = 0x10;
constexpr DWORD DDSCL_ALLOWMODEX = 0x40;
constexpr DWORD DDSCL_SETFOCUSWINDOW = 0x80;
constexpr DWORD DDSCL_MULTITHREADED = 0x400;
constexpr DWORD DDSCL_FPUSETUP = 0x800;
constexpr DWORD DDSCL_FPUPRESERVE = 0x1000;

// IDirectDraw7::CreatePalette capabilities.
constexpr DWORD DDPCAPS_4BIT = 0x1;
constexpr DWORD DDPCAPS_8BITENTRIES = 0x2;
constexpr DWORD DDPCAPS_8BIT = 0x4;
constexpr DWORD DDPCAPS_INITIALIZE = 0x8;
constexpr DWORD DDPCAPS_PRIMARYSURFACE = 0x10;
constexpr DWORD DDPCAPS_ALLOW256 = 0x40;
constexpr DWORD DDPCAPS_1BIT = 0x100;
constexpr DWORD DDPCAPS_2BIT = 0x200;
constexpr DWORD DDPCAPS_ALPHA = 0x400;  // the entries' flags byte is their alpha

// IDirectDrawSurface7::Flip.
constexpr DWORD DDFLIP_WAIT = 0x1;
constexpr DWORD DDFLIP_EVEN = 0x2;
constexpr DWORD DDFLIP_ODD = 0x4;
constexpr DWORD DDFLIP_NOVSYNC = 0x8;
constexpr DWORD DDFLIP_DONOTWAIT = 0x20;

// IDirectDrawSurface7::Lock.
constexpr DWORD DDLOCK_SURFACEMEMORYPTR = 0x0;
constexpr DWORD DDLOCK_WAIT = 0x1;
constexpr DWORD DDLOCK_READONLY = 0x10;
constexpr DWORD DDLOCK_WRITEONLY = 0x20;
constexpr DWORD DDLOCK_NOSYSLOCK = 0x800;
constexpr DWORD DDLOCK_DONOTWAIT = 0x4000;

// DDCAPS.dwCaps and dwCaps2.
constexpr DWORD DDCAPS_3D = 0x1;
constexpr DWORD DDCAPS_BLT = 0x40;
constexpr DWORD DDCAPS_BLTCOLORFILL = 0x4000000;
constexpr DWORD DDCAPS_BLTSTRETCH = 0x200;
constexpr DWORD DDCAPS_COLORKEY = 0x400000;
constexpr DWORD DDCAPS_PALETTE = 0x8000;
constexpr DWORD DDCAPS2_CANRENDERWINDOWED = 0x80000;
constexpr DWORD DDCAPS2_WIDESURFACES = 0x1000;
// DDCAPS.dwCKeyCaps.
constexpr DWORD DDCKEYCAPS_SRCBLT = 0x200;

// Enumeration.
constexpr BOOL DDENUMRET_CANCEL = 0;
constexpr BOOL DDENUMRET_OK = 1;
constexpr DWORD DDENUMERATE_ATTACHEDSECONDARYDEVICES = 0x1;
constexpr DWORD DDENUMERATE_DETACHEDSECONDARYDEVICES = 0x2;
constexpr DWORD DDENUMERATE_NONDISPLAYDEVICES = 0x4;
constexpr DWORD DDEDM_REFRESHRATES = 0x1;

// ---------------------------------------------------------------------------------------------
// Records. Callers zero them and set the size field first.

struct DDCOLORKEY {
  DWORD dwColorSpaceLowValue = 0;
  DWORD dwColorSpaceHighValue = 0;
};

struct DDSCAPS2 {
  DWORD dwCaps = 0;
  DWORD dwCaps2 = 0;
  DWORD dwCaps3 = 0;
  DWORD dwCaps4 = 0;
};

struct DDPIXELFORMAT {
  DWORD dwSize = 0;
  DWORD dwFlags = 0;
  DWORD dwFourCC = 0;
  union {
    DWORD dwRGBBitCount = 0;
    DWORD dwZBufferBitDepth;  // z-buffer formats: bits of depth and stencil together
    DWORD dwAlphaBitDepth;
  };
  union {
    DWORD dwRBitMask = 0;
    DWORD dwStencilBitDepth;
  };
  union {
    DWORD dwGBitMask = 0;
    DWORD dwZBitMask;
  };
  union {
    DWORD dwBBitMask = 0;
    DWORD dwStencilBitMask;
  };
  union {
    DWORD dwRGBAlphaBitMask = 0;
    DWORD dwRGBZBitMask;
  };
};
static_assert(sizeof(DDPIXELFORMAT) == 32);
constexpr DWORD kPixelFormatSize = 32;

// The family sets dwSize to 124, the record's size on 32-bit Windows; on 64 bits the surface
// pointer makes our record larger, so dwSize is checked against kSurfaceDescSize, not sizeof.
struct DDSURFACEDESC2 {
  DWORD dwSize = 0;
  DWORD dwFlags = 0;
  DWORD dwHeight = 0;
  DWORD dwWidth = 0;
  union {
    LONG lPitch = 0;
    DWORD dwLinearSize;
  };
  union {
    DWORD dwBackBufferCount = 0;
    DWORD dwDepth;
  };
  union {
    DWORD dwMipMapCount = 0;
    DWORD dwRefreshRate;
  };
  DWORD dwAlphaBitDepth = 0;
  DWORD dwReserved = 0;
  void* lpSurface = nullptr;
  DDCOLORKEY ddckCKDestOverlay;
  DDCOLORKEY ddckCKDestBlt;
  DDCOLORKEY ddckCKSrcOverlay;
  DDCOLORKEY ddckCKSrcBlt;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS2 ddsCaps;
  DWORD dwTextureStage = 0;
};
constexpr DWORD kSurfaceDescSize = 124;

// 100 bytes as the family expects; the pointer members of the original are plain words here.
struct DDBLTFX {
  DWORD dwSize = 0;
  DWORD dwDDFX = 0;
  DWORD dwROP = 0;
  DWORD dwDDROP = 0;
  DWORD dwRotationAngle = 0;
  DWORD dwZBufferOpCode = 0;
  DWORD dwZBufferLow = 0;
  DWORD dwZBufferHigh = 0;
  DWORD dwZBufferBaseDest = 0;
  DWORD dwZDestConstBitDepth = 0;
  DWORD dwZDestConst = 0;
  DWORD dwZSrcConstBitDepth = 0;
  DWORD dwZSrcConst = 0;
  DWORD dwAlphaEdgeBlendBitDepth = 0;
  DWORD dwAlphaEdgeBlend = 0;
  DWORD dwReserved = 0;
  DWORD dwAlphaDestConstBitDepth = 0;
  DWORD dwAlphaDestConst = 0;
  DWORD dwAlphaSrcConstBitDepth = 0;
  DWORD dwAlphaSrcConst = 0;
  union {
    DWORD dwFillColor = 0;  // raw pixel value of DDBLT_COLORFILL, not converted
    DWORD dwFillDepth;      // z value of DDBLT_DEPTHFILL
  };
  DDCOLORKEY ddckDestColorkey;
  DDCOLORKEY ddckSrcColorkey;  // used with DDBLT_KEYSRCOVERRIDE
};
static_assert(sizeof(DDBLTFX) == 100);
constexpr DWORD kBltFxSize = 100;

// 380 bytes as the family expects; only the leading fields are filled in, the rest stays zero.
struct DDCAPS {
  DWORD dwSize = 0;
  DWORD dwCaps = 0;
  DWORD dwCaps2 = 0;
  DWORD dwCKeyCaps = 0;
  DWORD dwFXCaps = 0;
  DWORD dwFXAlphaCaps = 0;
  DWORD dwPalCaps = 0;
  DWORD dwSVCaps = 0;
  DWORD dwAlphaBltConstBitDepths = 0;
  DWORD dwAlphaBltPixelBitDepths = 0;
  DWORD dwAlphaBltSurfaceBitDepths = 0;
  DWORD dwAlphaOverlayConstBitDepths = 0;
  DWORD dwAlphaOverlayPixelBitDepths = 0;
  DWORD dwAlphaOverlaySurfaceBitDepths = 0;
  DWORD dwZBufferBitDepths = 0;
  DWORD dwVidMemTotal = 0;
  DWORD dwVidMemFree = 0;
  DWORD dwReservedBlock[74] = {};
  DDSCAPS2 ddsCaps;
};
static_assert(sizeof(DDCAPS) == 380);
constexpr DWORD kCapsSize = 380;

struct PALETTEENTRY {
  std::uint8_t peRed = 0;
  std::uint8_t peGreen = 0;
  std::uint8_t peBlue = 0;
  std::uint8_t peFlags = 0;  // the alpha of a palette created with DDPCAPS_ALPHA
  friend bool operator==(const PALETTEENTRY&, const PALETTEENTRY&) = default;
};

// ---------------------------------------------------------------------------------------------
// Interface identifiers.

inline constexpr GUID IID_IDirectDraw7{0x15E65EC0, 0x3B9C, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};
inline constexpr GUID IID_IDirectDrawSurface7{0x06675A80, 0x3B9B, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};
inline constexpr GUID IID_IDirectDrawPalette{0x6C14DB84, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
inline constexpr GUID IID_IDirectDrawClipper{0x6C14DB85, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
inline constexpr GUID IID_IDirect3D7{0xF5049E77, 0x4861, 0x11D2, {0xA4, 0x07, 0x00, 0xA0, 0xC9, 0x06, 0x29, 0xA8}};

// ---------------------------------------------------------------------------------------------
// Interfaces.

class IDirectDrawSurface7;
class IDirectDrawClipper;
class IDirectDrawPalette;

using LPDDENUMCALLBACKEXA = BOOL (*)(GUID* guid, char* description, char* name, void* context, HMONITOR monitor);
using LPDDENUMMODESCALLBACK2 = HRESULT (*)(DDSURFACEDESC2* mode, void* context);

class IDirectDrawClipper : public win::IUnknown {
 public:
  virtual HRESULT SetHWnd(DWORD flags, HWND window) = 0;
  virtual HRESULT GetHWnd(HWND* window) = 0;
};

class IDirectDrawPalette : public win::IUnknown {
 public:
  virtual HRESULT GetCaps(DWORD* caps) = 0;
  virtual HRESULT GetEntries(DWORD flags, DWORD base, DWORD count, PALETTEENTRY* entries) = 0;
  virtual HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, const PALETTEENTRY* entries) = 0;
};

class IDirectDrawSurface7 : public win::IUnknown {
 public:
  virtual HRESULT AddAttachedSurface(IDirectDrawSurface7* surface) = 0;
  virtual HRESULT DeleteAttachedSurface(DWORD flags, IDirectDrawSurface7* surface) = 0;
  // Source rectangle stretched (nearest) onto the destination rectangle, or a colour fill.
  // Null rectangles mean whole surfaces. Flags: DDBLT_*.
  virtual HRESULT Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags,
                      DDBLTFX* fx) = 0;
  // Unscaled copy to (x, y); trans: DDBLTFAST_*.
  virtual HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, RECT* sourceRect, DWORD trans) = 0;
  virtual HRESULT Flip(IDirectDrawSurface7* targetOverride, DWORD flags) = 0;
  // The first attached surface whose caps contain every bit of caps->dwCaps; a new reference.
  virtual HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) = 0;
  virtual HRESULT GetCaps(DDSCAPS2* caps) = 0;
  virtual HRESULT GetClipper(IDirectDrawClipper** clipper) = 0;
  virtual HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
  virtual HRESULT GetDC(HDC* dc) = 0;
  virtual HRESULT GetPalette(IDirectDrawPalette** palette) = 0;
  virtual HRESULT GetPixelFormat(DDPIXELFORMAT* format) = 0;
  virtual HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) = 0;
  // Surfaces in video memory (neither system memory nor managed textures) are lost when the
  // display mode changes: Blt, BltFast, Lock, GetDC and Flip answer DDERR_SURFACELOST until Restore.
  virtual HRESULT IsLost() = 0;
  // Fills desc (dwSize 124 expected) with the size, pitch, format and lpSurface.
  virtual HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event) = 0;
  virtual HRESULT ReleaseDC(HDC dc) = 0;
  virtual HRESULT Restore() = 0;
  virtual HRESULT SetClipper(IDirectDrawClipper* clipper) = 0;
  virtual HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
  virtual HRESULT SetPalette(IDirectDrawPalette* palette) = 0;
  virtual HRESULT Unlock(RECT* rect) = 0;
};

class IDirectDraw7 : public win::IUnknown {
 public:
  virtual HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, win::IUnknown* outer) = 0;
  // entries: 256 entries for DDPCAPS_8BIT.
  virtual HRESULT CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** palette,
                                win::IUnknown* outer) = 0;
  virtual HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, win::IUnknown* outer) = 0;
  virtual HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC2* filter, void* context,
                                   LPDDENUMMODESCALLBACK2 callback) = 0;
  virtual HRESULT GetCaps(DDCAPS* driverCaps, DDCAPS* emulationCaps) = 0;
  virtual HRESULT GetDisplayMode(DDSURFACEDESC2* desc) = 0;
  virtual HRESULT GetAvailableVidMem(DDSCAPS2* caps, DWORD* total, DWORD* free) = 0;
  virtual HRESULT RestoreDisplayMode() = 0;
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                                 DWORD flags) = 0;
  virtual HRESULT RestoreAllSurfaces() = 0;
  virtual HRESULT TestCooperativeLevel() = 0;
};

// How QueryInterface(IID_IDirect3D7) on a DirectDraw object obtains its Direct3D object: the
// Direct3D layer installs a provider in the DisplaySystem (SetDirect3DProvider). The provider is
// called with the DirectDraw object (it may AddRef it to keep it) and stores a new reference to an
// IDirect3D7 in *object; without a provider QueryInterface answers E_NOINTERFACE.
using Direct3DProvider = std::function<HRESULT(IDirectDraw7* directDraw, void** object)>;

// ---------------------------------------------------------------------------------------------
// Entry points.

// Calls callback once per display driver of the current DisplaySystem, the primary display
// driver first (with a null GUID), until it returns DDENUMRET_CANCEL.
HRESULT DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback, void* context, DWORD flags);
// Creates a DirectDraw object for a driver (null: the primary display driver); iid must be
// IID_IDirectDraw7 and outer null.
HRESULT DirectDrawCreateEx(const GUID* driver, void** object, REFIID iid, win::IUnknown* outer);

}  // namespace ddraw
