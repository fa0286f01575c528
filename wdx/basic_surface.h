// TWDirectDrawBasicSurface: the wrapper through which every DirectDraw surface of the family is
// drawn on: a canvas over the surface's device context, colour-keyed blits of other wrappers,
// raw fills, the source colour key, the clipper, and pixel writes in the surface's own format.
#pragma once

#include <cstdint>

#include "platform/ddraw/ddraw.h"
#include "platform/gdi/canvas.h"
#include "platform/win/com.h"
#include "wdx/types.h"

namespace wdx {

// Declares a canvas that is also a DirectDraw surface wrapper, with its pixel format held as two
// member function pointers. Start sets these pointers, and colour conversion and pixel writes go
// through them without testing the format again. To write a pixel, the caller converts a colour,
// stores it in PixelValue and calls SetPixel, or uses LockPixel once and SetPixelLocked for many
// pixels before unlocking Surface().
class TWDirectX;
class TWDirectDrawClipper;

class TWDirectDrawBasicSurface : public gdi::Canvas {
 public:
  TWDirectDrawBasicSurface();
  ~TWDirectDrawBasicSurface() override;

  void Start(TWDirectX* host, ddraw::IDirectDrawSurface7* surface);
  void Stop();
  void ReleaseHandle();

  void Fill(std::uint32_t value);
  void FillArea(win::RECT rect, std::uint32_t value);
  void DrawArea(int x, int y, const TWDirectDrawBasicSurface* source, win::RECT srcRect);
  void DrawPart(int x, int y, const TWDirectDrawBasicSurface* source, int left, int top, int right, int bottom);
  void SetColorKey(TColor color);
  void SetClipper(TWDirectDrawClipper* clipper);
  win::HRESULT StartAttached(ddraw::IDirectDrawSurface7* surface, ddraw::DDSCAPS2 caps,
                             TWDirectDrawBasicSurface& wrapper);
  bool LockPixel(int x, int y, std::uint8_t*& p);

  // The format-specific operations, bound once at Start.
  std::uint32_t RGBToPixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) const { return (this->*rgbToPixel_)(r, g, b); }
  // A TColor holds red in its lowest byte, then green, then blue: 0x0000FF is pure red and becomes
  // 0xF800 on a 5-6-5 surface.
  std::uint32_t ColorToPixel(TColor color) const {
    return RGBToPixel(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  }
  void PutPixelValue(std::uint8_t* address) const { (this->*putPixelValue_)(address); }
  void SetPixel(int x, int y);
  void SetPixelLocked(int x, int y);

  TWDirectX* Host = nullptr;
  // The raw value that pixel writes store, already in the surface's format; it stays set until
  // changed, so a run of pixels in one colour needs it only once.
  std::uint32_t PixelValue = 0;
  bool Active() const { return active_; }
  // Still holds the last size after Stop, so check Active() before relying on it.
  int Width = 0;
  int Height = 0;
  int Bits() const { return bits_; }
  TColor ColorKey() const { return colorKey_; }
  bool HasAlpha() const { return hasAlpha_; }
  std::uint32_t RedMask = 0, GreenMask = 0, BlueMask = 0, AlphaMask = 0;
  // Filled by LockPixel; its address and pitch are valid only while that lock is held.
  const ddraw::DDSURFACEDESC2& LockDesc() const { return lockDesc_; }
  ddraw::IDirectDrawSurface7* Surface() const { return surface_.Get(); }
  gdi::HDC DC() const { return dc_; }

 protected:
  void CreateHandle() override;

 private:
  using RgbConverter = std::uint32_t (TWDirectDrawBasicSurface::*)(std::uint8_t, std::uint8_t, std::uint8_t) const;
  using PixelWriter = void (TWDirectDrawBasicSurface::*)(std::uint8_t*) const;

  void ChooseFormatOperations(std::uint32_t formatFlags);
  std::uint8_t* PixelAddress(int x, int y) const;

  // On a palettized surface the red part is itself the palette index: TColor 5 gives pixel 5.
  std::uint32_t Palettized(std::uint8_t r, std::uint8_t, std::uint8_t) const { return r; }
  std::uint32_t Rgb332(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
  std::uint32_t Rgb565(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
  std::uint32_t Bgr565(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
  std::uint32_t Rgb555(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
  std::uint32_t Rgb888(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
  std::uint32_t Bgr888(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
  std::uint32_t NoConversion(std::uint8_t, std::uint8_t, std::uint8_t) const { return 0; }
  void Put8(std::uint8_t* p) const;
  void Put16(std::uint8_t* p) const;
  void Put24(std::uint8_t* p) const;
  void Put32(std::uint8_t* p) const;
  void PutNothing(std::uint8_t*) const {}

  bool active_ = false;
  int bits_ = 0;
  TColor colorKey_ = 0;
  bool hasAlpha_ = false;
  // Non-null from CreateHandle until ReleaseHandle.
  gdi::HDC dc_ = nullptr;
  ddraw::DDSURFACEDESC2 lockDesc_{};
  win::ComPtr<ddraw::IDirectDrawSurface7> surface_;
  // These defaults make conversion and pixel writes harmless calls before the first Start, where a
  // null member pointer would be undefined behaviour.
  RgbConverter rgbToPixel_ = &TWDirectDrawBasicSurface::NoConversion;
  PixelWriter putPixelValue_ = &TWDirectDrawBasicSurface::PutNothing;
};

}  // namespace wdx
