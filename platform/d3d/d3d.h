// Contract of our Direct3D 7 stand-in: result codes, render and texture-stage states, capability
// records, device GUIDs and the IDirect3D7 / IDirect3DDevice7 interfaces with DirectX 7's names,
// numbers, argument order and meaning. Underneath both enumerated devices is one software
// rasterizer (platform/d3d/device.h). The Direct3D object is reached the DirectX way, through
// QueryInterface(IID_IDirect3D7) on a DirectDraw object, once InstallInto has put our provider into
// the machine's DisplaySystem.
#pragma once

#include <cstdint>

#include "platform/d3d/d3dtypes.h"
#include "platform/d3d/simd_level.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/display_system.h"
#include "platform/win/com.h"

namespace d3d {

using win::BOOL;
using win::DWORD;
using win::FAILED;
using win::GUID;
using win::HRESULT;
using win::REFIID;
using win::SUCCEEDED;
using win::WORD;
using REFCLSID = const GUID&;

// ---------------------------------------------------------------------------------------------
// Result codes: each listed once with its symbolic name and its text.

constexpr HRESULT MakeD3DResult(std::uint32_t code) { return win::MakeHResult(0x88760000u | code); }

// Each row gives a name, a value and a text, and whatever macro is passed as X decides what a row
// becomes, so the three stay together when a code is added. MakeD3DResult ORs the number into
// 0x88760000: 706 is 0x2C2, so D3DERR_INITFAILED is built from 0x887602C2. The last four rows
// reuse existing DirectDraw and COM codes, so those values are equal to their counterparts and
// cannot be told apart from them. Every row but the last needs its trailing backslash.
#define ZZ_D3D_RESULTS(X)                                                                                 \
  X(D3D_OK, 0, "No error occurred.")                                                                      \
  X(D3DERR_BADMAJORVERSION, MakeD3DResult(700), "The service you requested is unavailable in this major version of DirectX.") \
  X(D3DERR_BADMINORVERSION, MakeD3DResult(701), "The service you requested is available in a later version of DirectX.") \
  X(D3DERR_INVALID_DEVICE, MakeD3DResult(705), "The requested device type is not valid.")                 \
  X(D3DERR_INITFAILED, MakeD3DResult(706), "A rendering device could not be created because the new device could not be initialized.") \
  X(D3DERR_DEVICEAGGREGATED, MakeD3DResult(707), "The device is already attached to another surface.")    \
  X(D3DERR_TEXTURE_NO_SUPPORT, MakeD3DResult(720), "The device does not support texture mapping.")        \
  X(D3DERR_TEXTURE_LOCK_FAILED, MakeD3DResult(724), "The texture could not be locked.")                   \
  X(D3DERR_TEXTURE_BADSIZE, MakeD3DResult(729), "The dimensions of a current texture are invalid.")       \
  X(D3DERR_INVALIDPRIMITIVETYPE, MakeD3DResult(741), "The primitive type specified by the application is invalid.") \
  X(D3DERR_INVALIDVERTEXTYPE, MakeD3DResult(742), "The vertex type specified by the application is invalid.") \
  X(D3DERR_LIGHT_SET_FAILED, MakeD3DResult(750), "The attempt to set lighting parameters for a light object failed.") \
  X(D3DERR_LIGHTHASVIEWPORT, MakeD3DResult(751), "The light is already attached to a viewport.")          \
  X(D3DERR_SCENE_IN_SCENE, MakeD3DResult(760), "BeginScene was called while a scene was already in progress.") \
  X(D3DERR_SCENE_NOT_IN_SCENE, MakeD3DResult(761), "The call needs a scene in progress (after BeginScene).") \
  X(D3DERR_SCENE_BEGIN_FAILED, MakeD3DResult(762), "The scene did not begin.")                            \
  X(D3DERR_SCENE_END_FAILED, MakeD3DResult(763), "The scene did not end.")                                \
  X(D3DERR_ZBUFFER_NOTPRESENT, MakeD3DResult(778), "The operation needs a z-buffer and the render target has none.") \
  X(D3DERR_VIEWPORTDATANOTSET, MakeD3DResult(781), "The viewport parameters were not set.")               \
  X(D3DERR_INVALIDVERTEXFORMAT, MakeD3DResult(2064), "The combination of flexible vertex format flags is not valid.") \
  X(D3DERR_COLORKEYATTACHED, MakeD3DResult(2050), "The texture has a colour key that cannot be used.")    \
  X(D3DERR_INVALIDCALL, ddraw::DDERR_INVALIDPARAMS, "One or more of the parameters passed to the method are incorrect.") \
  X(D3DERR_OUTOFMEMORY, ddraw::DDERR_OUTOFMEMORY, "Not enough memory to perform the operation.")         \
  X(D3DERR_NOINTERFACE, win::E_NOINTERFACE, "The requested interface is not supported.")                   \
  X(D3DERR_SURFACELOST, ddraw::DDERR_SURFACELOST, "The render target or a texture lost its memory; restore it.")

// Takes the text but does not use it, because X must accept all three arguments of a row. inline
// lets every source file that includes this header share one definition.
#define ZZ_D3D_DECLARE_RESULT(name, value, text) inline constexpr HRESULT name = value;
ZZ_D3D_RESULTS(ZZ_D3D_DECLARE_RESULT)
#undef ZZ_D3D_DECLARE_RESULT

// The symbolic name of a Direct3D result ("D3DERR_INITFAILED"); an unknown code gives a text
// beginning "Unrecognized Error" followed by the code in hexadecimal.
const char* ErrorName(HRESULT code);
// The description of a Direct3D result; unknown codes as in ErrorName.
const char* ErrorText(HRESULT code);

// ---------------------------------------------------------------------------------------------
// Render states (D3DRENDERSTATETYPE). States 0 .. kRenderStateCount - 1 are stored; the ones the
// device does not act on are kept and read back.

constexpr DWORD D3DRENDERSTATE_ANTIALIAS = 2;
constexpr DWORD D3DRENDERSTATE_TEXTUREPERSPECTIVE = 4;
// Takes a D3DZB_ value rather than a plain boolean, since D3DZB_USEW is a third choice.
constexpr DWORD D3DRENDERSTATE_ZENABLE = 7;
constexpr DWORD D3DRENDERSTATE_FILLMODE = 8;
constexpr DWORD D3DRENDERSTATE_SHADEMODE = 9;
constexpr DWORD D3DRENDERSTATE_LINEPATTERN = 10;
constexpr DWORD D3DRENDERSTATE_ZWRITEENABLE = 14;
constexpr DWORD D3DRENDERSTATE_ALPHATESTENABLE = 15;
constexpr DWORD D3DRENDERSTATE_LASTPIXEL = 16;
// This state and D3DRENDERSTATE_DESTBLEND take D3DBLEND_ values, which start at 1; 0 names no
// factor.
constexpr DWORD D3DRENDERSTATE_SRCBLEND = 19;
constexpr DWORD D3DRENDERSTATE_DESTBLEND = 20;
constexpr DWORD D3DRENDERSTATE_CULLMODE = 22;
// Takes a D3DCMP_ value, as does D3DRENDERSTATE_ALPHAFUNC.
constexpr DWORD D3DRENDERSTATE_ZFUNC = 23;
constexpr DWORD D3DRENDERSTATE_ALPHAREF = 24;
constexpr DWORD D3DRENDERSTATE_ALPHAFUNC = 25;
constexpr DWORD D3DRENDERSTATE_DITHERENABLE = 26;
constexpr DWORD D3DRENDERSTATE_ALPHABLENDENABLE = 27;
constexpr DWORD D3DRENDERSTATE_FOGENABLE = 28;
constexpr DWORD D3DRENDERSTATE_SPECULARENABLE = 29;
constexpr DWORD D3DRENDERSTATE_ZVISIBLE = 30;
constexpr DWORD D3DRENDERSTATE_STIPPLEDALPHA = 33;
constexpr DWORD D3DRENDERSTATE_FOGCOLOR = 34;
constexpr DWORD D3DRENDERSTATE_FOGTABLEMODE = 35;
// The bits have to be copied, not converted: 1.0f is passed as 0x3F800000, whereas a numeric cast
// would pass 1. The same holds for the fog end and density.
constexpr DWORD D3DRENDERSTATE_FOGSTART = 36;  // a float's bit pattern
constexpr DWORD D3DRENDERSTATE_FOGEND = 37;    // a float's bit pattern
constexpr DWORD D3DRENDERSTATE_FOGDENSITY = 38;  // a float's bit pattern
constexpr DWORD D3DRENDERSTATE_EDGEANTIALIAS = 40;
constexpr DWORD D3DRENDERSTATE_COLORKEYENABLE = 41;
constexpr DWORD D3DRENDERSTATE_ZBIAS = 47;
constexpr DWORD D3DRENDERSTATE_RANGEFOGENABLE = 48;
constexpr DWORD D3DRENDERSTATE_STENCILENABLE = 52;
// The packed colour that a stage reads through D3DTA_TFACTOR. It is one value for the device, not
// one per stage.
constexpr DWORD D3DRENDERSTATE_TEXTUREFACTOR = 60;
// First of eight consecutive wrap states, one per texture coordinate set, which fill the numbers
// 128 to 135 up to D3DRENDERSTATE_CLIPPING.
constexpr DWORD D3DRENDERSTATE_WRAP0 = 128;
constexpr DWORD D3DRENDERSTATE_CLIPPING = 136;
constexpr DWORD D3DRENDERSTATE_LIGHTING = 137;
constexpr DWORD D3DRENDERSTATE_EXTENTS = 138;
constexpr DWORD D3DRENDERSTATE_AMBIENT = 139;
constexpr DWORD D3DRENDERSTATE_FOGVERTEXMODE = 140;
constexpr DWORD D3DRENDERSTATE_COLORVERTEX = 141;
constexpr DWORD D3DRENDERSTATE_LOCALVIEWER = 142;
constexpr DWORD D3DRENDERSTATE_NORMALIZENORMALS = 143;
// An exclusive bound. The highest state named here is 143, so there is room for numbers without a
// name, which can still be stored and read back.
constexpr DWORD kRenderStateCount = 256;

// Texture stage states (D3DTEXTURESTAGESTATETYPE), for stages 0 .. kMaxTextureStages - 1.
constexpr DWORD D3DTSS_COLOROP = 1;
constexpr DWORD D3DTSS_COLORARG1 = 2;
constexpr DWORD D3DTSS_COLORARG2 = 3;
constexpr DWORD D3DTSS_ALPHAOP = 4;
constexpr DWORD D3DTSS_ALPHAARG1 = 5;
constexpr DWORD D3DTSS_ALPHAARG2 = 6;
constexpr DWORD D3DTSS_TEXCOORDINDEX = 11;
// Sets the addressing of both directions at once; the next two states set u and v separately.
constexpr DWORD D3DTSS_ADDRESS = 12;
constexpr DWORD D3DTSS_ADDRESSU = 13;
constexpr DWORD D3DTSS_ADDRESSV = 14;
constexpr DWORD D3DTSS_BORDERCOLOR = 15;
constexpr DWORD D3DTSS_MAGFILTER = 16;
constexpr DWORD D3DTSS_MINFILTER = 17;
constexpr DWORD D3DTSS_MIPFILTER = 18;
// A float's bit pattern passed as a DWORD, like the fog distances among the render states.
constexpr DWORD D3DTSS_MIPMAPLODBIAS = 19;
constexpr DWORD D3DTSS_MAXMIPLEVEL = 20;
constexpr DWORD D3DTSS_MAXANISOTROPY = 21;
constexpr DWORD D3DTSS_TEXTURETRANSFORMFLAGS = 24;
// One more than the highest state above, 24, so that a state number can index an array directly. A
// state added with a larger number needs this raised too.
constexpr DWORD kTextureStageStateCount = 25;
// The number of stages that have state, not the number that can be blended: DeviceDescription
// reports 2 for that.
constexpr DWORD kMaxTextureStages = 8;

// Texture arguments (D3DTA_*), operations (D3DTOP_*), filters and addressing.
constexpr DWORD D3DTA_SELECTMASK = 0x0F;
constexpr DWORD D3DTA_DIFFUSE = 0;
constexpr DWORD D3DTA_CURRENT = 1;
constexpr DWORD D3DTA_TEXTURE = 2;
constexpr DWORD D3DTA_TFACTOR = 3;
constexpr DWORD D3DTA_SPECULAR = 4;
// A modifier bit added to a source. 0x12 is the complemented texture: 0x12 & D3DTA_SELECTMASK
// gives 2, D3DTA_TEXTURE, and the 0x10 bit asks for the complement.
constexpr DWORD D3DTA_COMPLEMENT = 0x10;
// Another modifier, independent of the complement: it asks for the source's alpha in all the
// colour channels, so 0x22 means the texture's alpha.
constexpr DWORD D3DTA_ALPHAREPLICATE = 0x20;

// Operation n is reported in dwTextureOpCaps as bit n - 1: D3DTOP_SUBTRACT is 10 and its bit is
// 0x200. The numbers have gaps, so they cannot be used as consecutive indices.
constexpr DWORD D3DTOP_DISABLE = 1;
constexpr DWORD D3DTOP_SELECTARG1 = 2;
constexpr DWORD D3DTOP_SELECTARG2 = 3;
constexpr DWORD D3DTOP_MODULATE = 4;
constexpr DWORD D3DTOP_MODULATE2X = 5;
constexpr DWORD D3DTOP_MODULATE4X = 6;
constexpr DWORD D3DTOP_ADD = 7;
constexpr DWORD D3DTOP_ADDSIGNED = 8;
constexpr DWORD D3DTOP_SUBTRACT = 10;
constexpr DWORD D3DTOP_BLENDDIFFUSEALPHA = 12;
constexpr DWORD D3DTOP_BLENDTEXTUREALPHA = 13;
constexpr DWORD D3DTOP_BLENDCURRENTALPHA = 16;

// Magnification, minification and mipmap filters are three separate sets of numbers, each meant
// for its own stage state.
constexpr DWORD D3DTFG_POINT = 1;
constexpr DWORD D3DTFG_LINEAR = 2;
constexpr DWORD D3DTFN_POINT = 1;
constexpr DWORD D3DTFN_LINEAR = 2;
// The mipmap set has an extra first value for no mipmapping, which moves the others up by one:
// D3DTFP_POINT is 2, the number that means linear in the other two sets.
constexpr DWORD D3DTFP_NONE = 1;
constexpr DWORD D3DTFP_POINT = 2;
constexpr DWORD D3DTFP_LINEAR = 3;

constexpr DWORD D3DTADDRESS_WRAP = 1;
constexpr DWORD D3DTADDRESS_MIRROR = 2;
// Value n corresponds to address capability bit n - 1, so clamping, 3, is reported as 0x4.
constexpr DWORD D3DTADDRESS_CLAMP = 3;

// Comparisons, blend factors, culling, fill, shading, fog, z-buffer use.
constexpr DWORD D3DCMP_NEVER = 1;
constexpr DWORD D3DCMP_LESS = 2;
constexpr DWORD D3DCMP_EQUAL = 3;
constexpr DWORD D3DCMP_LESSEQUAL = 4;
constexpr DWORD D3DCMP_GREATER = 5;
constexpr DWORD D3DCMP_NOTEQUAL = 6;
// Comparison n has capability bit n - 1: this one is 7 and its bit is 0x40. The eight comparisons
// together make the 0xFF that PrimitiveCaps reports.
constexpr DWORD D3DCMP_GREATEREQUAL = 7;
constexpr DWORD D3DCMP_ALWAYS = 8;

constexpr DWORD D3DBLEND_ZERO = 1;
constexpr DWORD D3DBLEND_ONE = 2;
constexpr DWORD D3DBLEND_SRCCOLOR = 3;
constexpr DWORD D3DBLEND_INVSRCCOLOR = 4;
constexpr DWORD D3DBLEND_SRCALPHA = 5;
constexpr DWORD D3DBLEND_INVSRCALPHA = 6;
constexpr DWORD D3DBLEND_DESTALPHA = 7;
constexpr DWORD D3DBLEND_INVDESTALPHA = 8;
constexpr DWORD D3DBLEND_DESTCOLOR = 9;
constexpr DWORD D3DBLEND_INVDESTCOLOR = 10;
constexpr DWORD D3DBLEND_SRCALPHASAT = 11;
constexpr DWORD D3DBLEND_BOTHSRCALPHA = 12;
// The highest factor. Adding one after it would also mean widening the 0x1FFF mask in
// PrimitiveCaps, which has thirteen bits.
constexpr DWORD D3DBLEND_BOTHINVSRCALPHA = 13;

// The value names the winding that is thrown away, not the one that is kept. The clip stage's
// CullMode lists the same choices in the same order but starts at 0, so the numbers are one apart
// and must be converted.
constexpr DWORD D3DCULL_NONE = 1;
constexpr DWORD D3DCULL_CW = 2;
constexpr DWORD D3DCULL_CCW = 3;
constexpr DWORD D3DFILL_POINT = 1;
constexpr DWORD D3DFILL_WIREFRAME = 2;
constexpr DWORD D3DFILL_SOLID = 3;
constexpr DWORD D3DSHADE_FLAT = 1;
constexpr DWORD D3DSHADE_GOURAUD = 2;
constexpr DWORD D3DSHADE_PHONG = 3;
// Unlike the culling, fill and shading values this set starts at 0, so a zeroed state means no
// fog.
constexpr DWORD D3DFOG_NONE = 0;
constexpr DWORD D3DFOG_EXP = 1;
constexpr DWORD D3DFOG_EXP2 = 2;
constexpr DWORD D3DFOG_LINEAR = 3;
constexpr DWORD D3DZB_FALSE = 0;
constexpr DWORD D3DZB_TRUE = 1;
constexpr DWORD D3DZB_USEW = 2;
constexpr DWORD D3DANTIALIAS_NONE = 0;

// Clear flags are bits and can be combined: target and z-buffer together are 3.
constexpr DWORD D3DCLEAR_TARGET = 1;
constexpr DWORD D3DCLEAR_ZBUFFER = 2;
constexpr DWORD D3DCLEAR_STENCIL = 4;

// Primitives, vertex formats, draw flags, transforms.
constexpr DWORD D3DPT_POINTLIST = 1;
constexpr DWORD D3DPT_LINELIST = 2;
constexpr DWORD D3DPT_LINESTRIP = 3;
// Three vertices or indices per triangle, with none shared implicitly; this is the type the draw
// methods below describe.
constexpr DWORD D3DPT_TRIANGLELIST = 4;
constexpr DWORD D3DPT_TRIANGLESTRIP = 5;
constexpr DWORD D3DPT_TRIANGLEFAN = 6;
constexpr DWORD D3DFVF_XYZ = 0x002;
constexpr DWORD D3DFVF_NORMAL = 0x010;
// The texture coordinate sets are a count held in a bit field, not a flag each: one set is 0x100
// and two would be 0x200.
constexpr DWORD D3DFVF_TEX1 = 0x100;
// A vertex of this format is 32 bytes: three floats of position, three of normal and two texture
// coordinates, in that order.
constexpr DWORD D3DFVF_VERTEX = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;  // 0x112
constexpr DWORD D3DDP_WAIT = 1;
constexpr DWORD D3DTRANSFORMSTATE_WORLD = 1;
constexpr DWORD D3DTRANSFORMSTATE_VIEW = 2;
constexpr DWORD D3DTRANSFORMSTATE_PROJECTION = 3;

// Enumeration answers.
constexpr HRESULT D3DENUMRET_CANCEL = 0;
// Success codes do not work as usual here. D3D_OK is 0, the same as D3DENUMRET_CANCEL, so a
// callback that returns D3D_OK ends the enumeration, and SUCCEEDED is true for both answers.
constexpr HRESULT D3DENUMRET_OK = 1;

// ---------------------------------------------------------------------------------------------
// Capabilities.

constexpr DWORD D3DDEVCAPS_FLOATTLVERTEX = 0x1;
constexpr DWORD D3DDEVCAPS_EXECUTESYSTEMMEMORY = 0x10;
constexpr DWORD D3DDEVCAPS_TLVERTEXSYSTEMMEMORY = 0x40;
constexpr DWORD D3DDEVCAPS_TEXTURESYSTEMMEMORY = 0x100;
constexpr DWORD D3DDEVCAPS_DRAWPRIMTLVERTEX = 0x400;
constexpr DWORD D3DDEVCAPS_CANRENDERAFTERFLIP = 0x800;
constexpr DWORD D3DDEVCAPS_DRAWPRIMITIVES2 = 0x2000;
// The one device capability bit that DeviceDescription sets for the hardware device alone.
constexpr DWORD D3DDEVCAPS_HWRASTERIZATION = 0x80000;

constexpr DWORD D3DPCMPCAPS_NEVER = 0x1;
constexpr DWORD D3DPCMPCAPS_LESS = 0x2;
constexpr DWORD D3DPCMPCAPS_EQUAL = 0x4;
constexpr DWORD D3DPCMPCAPS_LESSEQUAL = 0x8;
constexpr DWORD D3DPCMPCAPS_GREATER = 0x10;
constexpr DWORD D3DPCMPCAPS_NOTEQUAL = 0x20;
constexpr DWORD D3DPCMPCAPS_GREATEREQUAL = 0x40;
constexpr DWORD D3DPCMPCAPS_ALWAYS = 0x80;

constexpr DWORD D3DPTEXTURECAPS_PERSPECTIVE = 0x1;
// Stated as a restriction: with this bit set, texture sides are to be powers of two.
constexpr DWORD D3DPTEXTURECAPS_POW2 = 0x2;
constexpr DWORD D3DPTEXTURECAPS_ALPHA = 0x4;
constexpr DWORD D3DPTEXTURECAPS_TRANSPARENCY = 0x8;
// Also a restriction. PrimitiveCaps leaves it out, so textures with unequal sides are allowed.
constexpr DWORD D3DPTEXTURECAPS_SQUAREONLY = 0x20;
constexpr DWORD D3DPTEXTURECAPS_ALPHAPALETTE = 0x80;

constexpr DWORD D3DPTFILTERCAPS_NEAREST = 0x1;
constexpr DWORD D3DPTFILTERCAPS_LINEAR = 0x2;
constexpr DWORD D3DPTFILTERCAPS_MIPNEAREST = 0x4;
constexpr DWORD D3DPTFILTERCAPS_MIPLINEAR = 0x8;
constexpr DWORD D3DPTFILTERCAPS_LINEARMIPNEAREST = 0x10;
constexpr DWORD D3DPTFILTERCAPS_LINEARMIPLINEAR = 0x20;
// From here the bits are grouped by use: minification from 0x100, mipmap from 0x10000 and
// magnification from 0x1000000. The six bits above describe the older combined filter modes, and
// PrimitiveCaps sets both kinds.
constexpr DWORD D3DPTFILTERCAPS_MINFPOINT = 0x100;
constexpr DWORD D3DPTFILTERCAPS_MINFLINEAR = 0x200;
constexpr DWORD D3DPTFILTERCAPS_MIPFPOINT = 0x10000;
constexpr DWORD D3DPTFILTERCAPS_MIPFLINEAR = 0x20000;
constexpr DWORD D3DPTFILTERCAPS_MAGFPOINT = 0x1000000;
constexpr DWORD D3DPTFILTERCAPS_MAGFLINEAR = 0x2000000;

constexpr DWORD D3DPTADDRESSCAPS_WRAP = 0x1;
constexpr DWORD D3DPTADDRESSCAPS_MIRROR = 0x2;
constexpr DWORD D3DPTADDRESSCAPS_CLAMP = 0x4;

constexpr DWORD D3DPSHADECAPS_COLORFLATRGB = 0x2;
constexpr DWORD D3DPSHADECAPS_COLORGOURAUDRGB = 0x8;
constexpr DWORD D3DPSHADECAPS_SPECULARGOURAUDRGB = 0x200;
constexpr DWORD D3DPSHADECAPS_ALPHAGOURAUDBLEND = 0x4000;
constexpr DWORD D3DPSHADECAPS_FOGGOURAUD = 0x80000;

constexpr DWORD D3DPRASTERCAPS_ZTEST = 0x10;
constexpr DWORD D3DPRASTERCAPS_FOGVERTEX = 0x80;
constexpr DWORD D3DPRASTERCAPS_FOGTABLE = 0x100;
constexpr DWORD D3DPRASTERCAPS_MIPMAPLODBIAS = 0x2000;
// The culling bits follow the D3DCULL_ values as 0x10 << (n - 1): none is 0x10, clockwise 0x20 and
// counter-clockwise 0x40.
constexpr DWORD D3DPMISCCAPS_CULLNONE = 0x10;
constexpr DWORD D3DPMISCCAPS_CULLCW = 0x20;
constexpr DWORD D3DPMISCCAPS_CULLCCW = 0x40;

// Field order is DirectX's and has to stay, because callers read the record by that layout. The
// zero defaults mean that a field nobody fills reports no capability.
struct D3DPRIMCAPS {
  // Set by PrimitiveCaps to the size of this record, not of the device description around it.
  DWORD dwSize = 0;
  DWORD dwMiscCaps = 0;
  DWORD dwRasterCaps = 0;
  DWORD dwZCmpCaps = 0;
  DWORD dwSrcBlendCaps = 0;
  DWORD dwDestBlendCaps = 0;
  DWORD dwAlphaCmpCaps = 0;
  DWORD dwShadeCaps = 0;
  DWORD dwTextureCaps = 0;
  DWORD dwTextureFilterCaps = 0;
  // PrimitiveCaps leaves this at 0; the texture stage operations are reported in dwTextureOpCaps
  // of the device description.
  DWORD dwTextureBlendCaps = 0;
  DWORD dwTextureAddressCaps = 0;
  DWORD dwStippleWidth = 0;
  DWORD dwStippleHeight = 0;
};

// Carries no size field of its own, unlike the two primitive records inside it. DeviceDescription
// assigns what the devices offer and relies on the zero defaults for the rest, such as the guard
// band, stencil, clip plane and vertex blending fields.
struct D3DDEVICEDESC7 {
  DWORD dwDevCaps = 0;
  D3DPRIMCAPS dpcLineCaps;
  D3DPRIMCAPS dpcTriCaps;
  DWORD dwDeviceRenderBitDepth = 0;
  DWORD dwDeviceZBufferBitDepth = 0;
  DWORD dwMinTextureWidth = 0, dwMinTextureHeight = 0;
  DWORD dwMaxTextureWidth = 0, dwMaxTextureHeight = 0;
  DWORD dwMaxTextureRepeat = 0;
  DWORD dwMaxTextureAspectRatio = 0;
  DWORD dwMaxAnisotropy = 0;
  float dvGuardBandLeft = 0, dvGuardBandTop = 0, dvGuardBandRight = 0, dvGuardBandBottom = 0;
  float dvExtentsAdjust = 0;
  DWORD dwStencilCaps = 0;
  // The low bits hold the number of texture coordinate sets, so the value is a count and not just
  // flags.
  DWORD dwFVFCaps = 0;
  DWORD dwTextureOpCaps = 0;
  WORD wMaxTextureBlendStages = 0;
  WORD wMaxSimultaneousTextures = 0;
  DWORD dwMaxActiveLights = 0;
  float dvMaxVertexW = 0;
  // Identifies which device the record describes; it is the same kind of GUID that CreateDevice
  // takes to choose one.
  GUID deviceGUID{};
  WORD wMaxUserClipPlanes = 0;
  WORD wMaxVertexBlendMatrices = 0;
  DWORD dwVertexProcessingCaps = 0;
  DWORD dwReserved1 = 0, dwReserved2 = 0, dwReserved3 = 0, dwReserved4 = 0;
};

// Bit depths in dwDeviceRenderBitDepth / dwDeviceZBufferBitDepth.
constexpr DWORD DDBD_16 = 0x400;
// The bits run opposite to the depths: 32 is 0x100, 24 is 0x200 and 16 is 0x400. The z-buffer
// field with all three is therefore 0x700, and the render field without 24 is 0x500.
constexpr DWORD DDBD_24 = 0x200;
constexpr DWORD DDBD_32 = 0x100;

// ---------------------------------------------------------------------------------------------
// GUIDs: the software (RGB) device, the hardware (HAL) device, and the interfaces.

inline constexpr GUID IID_IDirect3DRGBDevice{0xA4665C60, 0x2673, 0x11CF, {0xA3, 0x1A, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};
inline constexpr GUID IID_IDirect3DHALDevice{0x84E63DE0, 0x46AA, 0x11CF, {0x81, 0x6F, 0x00, 0x00, 0xC0, 0x20, 0x15, 0x6E}};
// Refers to DirectDraw's constant instead of repeating the digits, so the GUID asked for here
// cannot drift from the one known there.
inline constexpr GUID IID_IDirect3D7 = ddraw::IID_IDirect3D7;
inline constexpr GUID IID_IDirect3DDevice7{0xF5049E79, 0x4861, 0x11D2, {0xA4, 0x07, 0x00, 0xA0, 0xC9, 0x06, 0x29, 0xA8}};

// ---------------------------------------------------------------------------------------------
// Interfaces.

class IDirect3DDevice7;

using LPD3DENUMDEVICESCALLBACK7 = HRESULT (*)(char* description, char* name, D3DDEVICEDESC7* desc, void* context);
using LPD3DENUMPIXELFORMATSCALLBACK = HRESULT (*)(ddraw::DDPIXELFORMAT* format, void* context);

// The order of the virtual methods is part of the contract: code that calls through DirectX's
// binary layout finds each method by position, so new ones must not be inserted between these.
class IDirect3D7 : public win::IUnknown {
 public:
  // Calls back once per device (the software device first, then the hardware one) until the
  // callback answers D3DENUMRET_CANCEL.
  virtual HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK7 callback, void* context) = 0;
  // A device drawing into target, which must be a 3D-capable surface of 16 (5-6-5, 5-5-5) or 32
  // bits; its attached z-buffer, if any, is found with GetAttachedSurface(DDSCAPS_ZBUFFER).
  virtual HRESULT CreateDevice(REFCLSID device, ddraw::IDirectDrawSurface7* target, IDirect3DDevice7** out) = 0;
  // The z-buffer formats of a device: 16 bits, 24 bits with 8 stencil bits, 32 bits.
  virtual HRESULT EnumZBufferFormats(REFCLSID device, LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) = 0;
};

// State is set piece by piece and applies to later draws. As in IDirect3D7, the order of the
// methods is part of the interface, and the object's lifetime is governed by the IUnknown
// reference count.
class IDirect3DDevice7 : public win::IUnknown {
 public:
  virtual HRESULT GetCaps(D3DDEVICEDESC7* desc) = 0;
  virtual HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) = 0;
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  // By the COM rule for returned interfaces, the caller owns a reference to the result and must
  // release it.
  virtual HRESULT GetDirect3D(IDirect3D7** direct3D) = 0;
  // Rects are in target pixels, clipped to the viewport; null rects with count 0 clear the viewport.
  virtual HRESULT Clear(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) = 0;
  virtual HRESULT SetTransform(DWORD state, D3DMATRIX* matrix) = 0;
  virtual HRESULT GetTransform(DWORD state, D3DMATRIX* matrix) = 0;
  virtual HRESULT SetViewport(D3DVIEWPORT7* viewport) = 0;
  virtual HRESULT GetViewport(D3DVIEWPORT7* viewport) = 0;
  virtual HRESULT SetMaterial(D3DMATERIAL7* material) = 0;
  virtual HRESULT GetMaterial(D3DMATERIAL7* material) = 0;
  virtual HRESULT SetLight(DWORD index, D3DLIGHT7* light) = 0;
  virtual HRESULT GetLight(DWORD index, D3DLIGHT7* light) = 0;
  virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
  virtual HRESULT GetLightEnable(DWORD index, BOOL* enable) = 0;
  // The value is an untyped DWORD whose meaning depends on the state: an enumeration value, a
  // boolean, a packed colour or a float's bits.
  virtual HRESULT SetRenderState(DWORD state, DWORD value) = 0;
  virtual HRESULT GetRenderState(DWORD state, DWORD* value) = 0;
  virtual HRESULT SetTextureStageState(DWORD stage, DWORD state, DWORD value) = 0;
  virtual HRESULT GetTextureStageState(DWORD stage, DWORD state, DWORD* value) = 0;
  virtual HRESULT SetTexture(DWORD stage, ddraw::IDirectDrawSurface7* texture) = 0;
  // The COM rule applies here too: a returned texture carries a reference that the caller must
  // release.
  virtual HRESULT GetTexture(DWORD stage, ddraw::IDirectDrawSurface7** texture) = 0;
  // Triangle lists of D3DFVF_VERTEX vertices, between BeginScene and EndScene.
  virtual HRESULT DrawPrimitive(DWORD type, DWORD fvf, void* vertices, DWORD vertexCount, DWORD flags) = 0;
  // Indices are 16 bits wide, so one call can reach vertices 0 to 65535. Every three indices form
  // a triangle: a rectangle takes 4 vertices and 6 indices, where DrawPrimitive would need 6
  // vertices.
  virtual HRESULT DrawIndexedPrimitive(DWORD type, DWORD fvf, void* vertices, DWORD vertexCount, WORD* indices,
                                       DWORD indexCount, DWORD flags) = 0;
};

// ---------------------------------------------------------------------------------------------
// Installation.

struct DeviceOptions {
  // Threads that rasterize each draw (the calling thread included); 0 chooses from the machine.
  int renderThreads = 0;
  // Instruction set of the pixel kernels; kBest takes the best the processor has (AVX2, else SSE2).
  SimdLevel simd = SimdLevel::kBest;
};

// Makes QueryInterface(IID_IDirect3D7) on every DirectDraw object of `system` answer with a new
// Direct3D object of ours whose devices use `options`.
void InstallInto(ddraw::DisplaySystem& system, DeviceOptions options = {});

}  // namespace d3d
