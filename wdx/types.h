// Enumerations and event types shared by the host and the components of the family; each
// enumeration's order is its stored value.
#pragma once

#include <cstdint>
#include <string>

#include "platform/app/component.h"
#include "platform/d3d/d3dtypes.h"

namespace wdx {

using TColor = std::uint32_t;  // 0x00BBGGRR
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clFuchsia = 0xFF00FF;

enum TdxLogging : int { dxlogNone, dxlogError, dxlogAll };
enum TdxCoopLevel : int { dxclAlwaysExclusive, dxclNeverExclusive, dxclAuto };
enum TdxVideoMode : int { dxvmOnlyWindowed, dxvmOnlyFullScreen, dxvmAuto };
enum TdxSurfaceType : int {
  dxstEmptyImage,
  dxstEmptyTexture,
  dxstImage,
  dxstImageList,
  dxstTexture,
  dxstTextureList,
  dxstMipMaps
};
enum TdxMemoryType : int { dxmtAuto, dxmtSystemMemory, dxmtVideoMemory };
enum TddSurfaceDimension : int { sdFromFile, sdFromScreen, sdExact, sdFromWindow };

// Td3dTextr: a set stored in one byte.
using Td3dTextr = std::uint8_t;
constexpr Td3dTextr d3dTRANSPARENTWHITE = 1;
constexpr Td3dTextr d3dTRANSPARENTBLACK = 2;
constexpr Td3dTextr d3d16BITSPERPIXEL = 4;
constexpr Td3dTextr d3d32BITSPERPIXEL = 8;
constexpr Td3dTextr d3dCREATEWITHALPHA = 16;

using TSomeEvent = app::TEvent<app::TComponent*>;
using TIdleEvent = app::TEvent<app::TComponent*, bool&>;
using TCalcPointEvent = app::TEvent<app::TComponent*, d3d::D3DVERTEX&>;
using TTextureFilenameEvent = app::TEvent<app::TComponent*, const std::string&>;
using TOnSettingDimension = app::TEvent<app::TComponent*, int&, int&, int&>;

// Error kinds of FormatError/RaiseError: which table turns a code into text.
enum ErrorKind : std::uint8_t { ekNone = 0, ekDirectDraw = 1, ekDirectSound = 2, ekDirectInput = 3, ekDirect3D = 4 };

}  // namespace wdx
