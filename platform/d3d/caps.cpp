// Device descriptions and format lists (see caps.h).
#include "platform/d3d/caps.h"

#include <array>

namespace d3d {
namespace {

// Builds the capability records and pixel format lists that the devices report. Three helpers fill
// colour, palettized and depth formats, from which two constant arrays are made once at start-up;
// the public functions return spans over those arrays, so callers neither copy nor free them.
// DeviceDescription assembles a fresh record on each call, taking the primitive capabilities from
// PrimitiveCaps. The software and hardware descriptions differ in one capability bit and in the
// device GUID.
ddraw::DDPIXELFORMAT RgbFormat(DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a) {
  ddraw::DDPIXELFORMAT f;
  f.dwSize = ddraw::kPixelFormatSize;
  // A zero alpha mask means no alpha channel: 565 passes a = 0 and gets DDPF_RGB alone, while 1555
  // passes 0x8000 and also gets DDPF_ALPHAPIXELS.
  f.dwFlags = ddraw::DDPF_RGB | (a ? ddraw::DDPF_ALPHAPIXELS : 0);
  f.dwRGBBitCount = bits;
  f.dwRBitMask = r;
  f.dwGBitMask = g;
  f.dwBBitMask = b;
  f.dwRGBAlphaBitMask = a;
  return f;
}

ddraw::DDPIXELFORMAT PalettizedFormat() {
  ddraw::DDPIXELFORMAT f;
  f.dwSize = ddraw::kPixelFormatSize;
  f.dwFlags = ddraw::DDPF_RGB | ddraw::DDPF_PALETTEINDEXED8;
  f.dwRGBBitCount = 8;
  return f;
}

ddraw::DDPIXELFORMAT DepthFormat(DWORD bits, DWORD stencilBits, DWORD depthMask, DWORD stencilMask) {
  ddraw::DDPIXELFORMAT f;
  f.dwSize = ddraw::kPixelFormatSize;
  // The stencil flag follows the bit count, so a format with stencilBits = 0 is announced as depth
  // only.
  f.dwFlags = ddraw::DDPF_ZBUFFER | (stencilBits ? ddraw::DDPF_STENCILBUFFER : 0);
  f.dwZBufferBitDepth = bits;
  f.dwStencilBitDepth = stencilBits;
  f.dwZBitMask = depthMask;
  f.dwStencilBitMask = stencilMask;
  return f;
}

const std::array<ddraw::DDPIXELFORMAT, 6> kTextureFormats = {
    RgbFormat(16, 0x7C00, 0x03E0, 0x001F, 0x8000), RgbFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000),
    RgbFormat(16, 0xF800, 0x07E0, 0x001F, 0),      RgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u),
    RgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0),      PalettizedFormat()};

// In the second entry bits counts the whole pixel: 24 depth bits (0x00FFFFFF) and 8 stencil bits
// (0xFF000000) share 32, and the masks do not overlap.
const std::array<ddraw::DDPIXELFORMAT, 3> kZBufferFormats = {
    DepthFormat(16, 0, 0xFFFF, 0), DepthFormat(32, 8, 0x00FFFFFF, 0xFF000000u), DepthFormat(32, 0, 0xFFFFFFFFu, 0)};

D3DPRIMCAPS PrimitiveCaps() {
  D3DPRIMCAPS c;
  c.dwSize = sizeof(D3DPRIMCAPS);
  c.dwMiscCaps = D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW;
  c.dwRasterCaps = D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE;
  c.dwZCmpCaps = 0xFF;      // every comparison
  c.dwAlphaCmpCaps = 0xFF;  // every comparison, D3DPCMPCAPS_GREATEREQUAL among them
  // Bit n - 1 stands for the D3DBLEND value n; the thirteen factors 1 to 13 give 0x1FFF.
  c.dwSrcBlendCaps = c.dwDestBlendCaps = 0x1FFF;  // every blend factor
  c.dwShadeCaps = D3DPSHADECAPS_COLORFLATRGB | D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB |
                  D3DPSHADECAPS_ALPHAGOURAUDBLEND | D3DPSHADECAPS_FOGGOURAUD;
  c.dwTextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_ALPHA |
                    D3DPTEXTURECAPS_TRANSPARENCY | D3DPTEXTURECAPS_ALPHAPALETTE;
  c.dwTextureFilterCaps = D3DPTFILTERCAPS_NEAREST | D3DPTFILTERCAPS_LINEAR | D3DPTFILTERCAPS_MIPNEAREST |
                          D3DPTFILTERCAPS_MIPLINEAR | D3DPTFILTERCAPS_LINEARMIPNEAREST |
                          D3DPTFILTERCAPS_LINEARMIPLINEAR | D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                          D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                          D3DPTFILTERCAPS_MAGFLINEAR;
  c.dwTextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP;
  return c;
}

// Disable, select 1 and 2, modulate 1x/2x/4x, add, add signed, subtract, the three alpha blends.
constexpr DWORD kTextureOpCaps = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x200 | 0x800 | 0x1000 | 0x8000;

}  // namespace

D3DDEVICEDESC7 DeviceDescription(bool hardware) {
  D3DDEVICEDESC7 d;
  d.dwDevCaps = D3DDEVCAPS_FLOATTLVERTEX | D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
                D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_CANRENDERAFTERFLIP |
                D3DDEVCAPS_DRAWPRIMITIVES2 | (hardware ? D3DDEVCAPS_HWRASTERIZATION : 0);
  // Lines and triangles get the same record, so a capability added to PrimitiveCaps is reported
  // for both.
  d.dpcLineCaps = d.dpcTriCaps = PrimitiveCaps();
  d.dwDeviceRenderBitDepth = DDBD_16 | DDBD_32;
  d.dwDeviceZBufferBitDepth = DDBD_16 | DDBD_24 | DDBD_32;
  d.dwMinTextureWidth = d.dwMinTextureHeight = 1;
  d.dwMaxTextureWidth = d.dwMaxTextureHeight = 4096;
  d.dwMaxTextureRepeat = 32768;
  // Follows from the size limits above: the most elongated texture is 4096 by 1.
  d.dwMaxTextureAspectRatio = 4096;
  d.dwMaxAnisotropy = 1;
  d.dwFVFCaps = 2;  // texture coordinate sets
  d.dwTextureOpCaps = kTextureOpCaps;
  // Fewer than the kMaxTextureStages (8) stages that have state; a caller that honours this record
  // uses stages 0 and 1.
  d.wMaxTextureBlendStages = 2;
  d.wMaxSimultaneousTextures = 2;
  d.dwMaxActiveLights = 8;
  d.dvMaxVertexW = 1.0e10f;
  // Must agree with the D3DDEVCAPS_HWRASTERIZATION choice above, since both tell the caller which
  // device is described.
  d.deviceGUID = hardware ? IID_IDirect3DHALDevice : IID_IDirect3DRGBDevice;
  return d;
}

std::span<const ddraw::DDPIXELFORMAT> TextureFormats() { return kTextureFormats; }
std::span<const ddraw::DDPIXELFORMAT> ZBufferFormats() { return kZBufferFormats; }

}  // namespace d3d
