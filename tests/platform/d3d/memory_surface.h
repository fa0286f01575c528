// Test doubles for the device's view of DirectDraw: a surface in plain memory (pixels, pitch,
// format, attached surfaces, source colour key, palette) and a palette, with a switch that makes
// Lock fail, so the device's tests depend on nothing but the surface interface.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ddraw/ddraw.h"

namespace d3d::testing {

// A palette whose entries are fixed at construction: SetEntries refuses, so what GetEntries copies
// out stays the same throughout a test.
class MemoryPalette final : public win::ComObject<ddraw::IDirectDrawPalette> {
 public:
  MemoryPalette(const std::vector<ddraw::PALETTEENTRY>& entries, bool alpha) : entries_(entries), alpha_(alpha) {
    // Shorter lists are padded with value-initialised entries and longer ones are cut off, so
    // every 8-bit pixel value has an entry.
    entries_.resize(256);
  }
  win::HRESULT QueryInterface(win::REFIID, void** object) override {
    *object = nullptr;
    return win::E_NOINTERFACE;
  }
  win::HRESULT GetCaps(win::DWORD* caps) override {
    *caps = ddraw::DDPCAPS_8BIT | (alpha_ ? ddraw::DDPCAPS_ALPHA : 0);
    return ddraw::DD_OK;
  }
  win::HRESULT GetEntries(win::DWORD, win::DWORD base, win::DWORD count, ddraw::PALETTEENTRY* out) override;
  win::HRESULT SetEntries(win::DWORD, win::DWORD, win::DWORD, const ddraw::PALETTEENTRY*) override {
    return ddraw::DDERR_UNSUPPORTED;
  }

 private:
  std::vector<ddraw::PALETTEENTRY> entries_;
  bool alpha_;
};

// Operations that would move pixels between surfaces, such as Blt and Flip, answer
// DDERR_UNSUPPORTED, so after construction pixels change only through SetPixel or through the
// pointer that Lock gives out.
class MemorySurface final : public win::ComObject<ddraw::IDirectDrawSurface7> {
 public:
  MemorySurface(int width, int height, const ddraw::DDPIXELFORMAT& format, win::DWORD caps);

  static ddraw::DDPIXELFORMAT Rgb(win::DWORD bits, win::DWORD r, win::DWORD g, win::DWORD b, win::DWORD a = 0);
  static ddraw::DDPIXELFORMAT Depth(win::DWORD bits, win::DWORD mask);
  static ddraw::DDPIXELFORMAT Palettized();

  int Width() const { return width_; }
  int Height() const { return height_; }
  // PixelAt and SetPixel work on raw values in the surface's own format, with no conversion, and
  // do not count as locks. The caller must keep x and y within the surface, as no range is
  // checked.
  std::uint32_t PixelAt(int x, int y) const;
  void SetPixel(int x, int y, std::uint32_t raw);
  // The result stays in force for each later Lock until DD_OK is passed, which lets locking
  // succeed again.
  void FailLocksWith(win::HRESULT result) { lockFailure_ = result; }
  int Locks() const { return locks_; }

  // The output is nulled as well as refused, so a caller that looks only at the pointer sees the
  // failure too.
  win::HRESULT QueryInterface(win::REFIID, void** object) override {
    *object = nullptr;
    return win::E_NOINTERFACE;
  }
  win::HRESULT AddAttachedSurface(ddraw::IDirectDrawSurface7* surface) override;
  win::HRESULT DeleteAttachedSurface(win::DWORD, ddraw::IDirectDrawSurface7*) override { return ddraw::DDERR_UNSUPPORTED; }
  win::HRESULT Blt(win::RECT*, ddraw::IDirectDrawSurface7*, win::RECT*, win::DWORD, ddraw::DDBLTFX*) override {
    return ddraw::DDERR_UNSUPPORTED;
  }
  win::HRESULT BltFast(win::DWORD, win::DWORD, ddraw::IDirectDrawSurface7*, win::RECT*, win::DWORD) override {
    return ddraw::DDERR_UNSUPPORTED;
  }
  win::HRESULT Flip(ddraw::IDirectDrawSurface7*, win::DWORD) override { return ddraw::DDERR_UNSUPPORTED; }
  win::HRESULT GetAttachedSurface(ddraw::DDSCAPS2* caps, ddraw::IDirectDrawSurface7** surface) override;
  win::HRESULT GetCaps(ddraw::DDSCAPS2* caps) override;
  win::HRESULT GetClipper(ddraw::IDirectDrawClipper**) override { return ddraw::DDERR_NOCLIPPERATTACHED; }
  win::HRESULT GetColorKey(win::DWORD flags, ddraw::DDCOLORKEY* key) override;
  win::HRESULT GetDC(gdi::HDC*) override { return ddraw::DDERR_UNSUPPORTED; }
  win::HRESULT GetPalette(ddraw::IDirectDrawPalette** palette) override;
  win::HRESULT GetPixelFormat(ddraw::DDPIXELFORMAT* format) override {
    *format = format_;
    return ddraw::DD_OK;
  }
  win::HRESULT GetSurfaceDesc(ddraw::DDSURFACEDESC2* desc) override;
  win::HRESULT IsLost() override { return ddraw::DD_OK; }
  win::HRESULT Lock(win::RECT*, ddraw::DDSURFACEDESC2* desc, win::DWORD, ddraw::HANDLE) override;
  win::HRESULT ReleaseDC(gdi::HDC) override { return ddraw::DDERR_UNSUPPORTED; }
  win::HRESULT Restore() override { return ddraw::DD_OK; }
  win::HRESULT SetClipper(ddraw::IDirectDrawClipper*) override { return ddraw::DDERR_UNSUPPORTED; }
  win::HRESULT SetColorKey(win::DWORD flags, ddraw::DDCOLORKEY* key) override;
  win::HRESULT SetPalette(ddraw::IDirectDrawPalette* palette) override {
    palette_ = win::ComPtr<ddraw::IDirectDrawPalette>::Share(palette);
    return ddraw::DD_OK;
  }
  // No lock state is kept, so an Unlock succeeds with or without a Lock before it.
  win::HRESULT Unlock(win::RECT*) override { return ddraw::DD_OK; }

 private:
  int width_, height_, bytesPerPixel_;
  // Bytes from the start of one row to the next, padding included; stepping by width times bytes
  // per pixel would land in the wrong place from the second row on.
  std::int32_t pitch_;
  ddraw::DDPIXELFORMAT format_;
  win::DWORD caps_;
  // Sized once in the constructor and not resized afterwards, so a pointer from Lock stays valid
  // as long as the surface lives.
  std::vector<std::uint8_t> pixels_;
  std::vector<win::ComPtr<ddraw::IDirectDrawSurface7>> attached_;
  // Empty means no key is set, which a key of zero could not express, since zero is a usable pixel
  // value.
  std::optional<ddraw::DDCOLORKEY> sourceKey_;
  win::ComPtr<ddraw::IDirectDrawPalette> palette_;
  win::HRESULT lockFailure_ = ddraw::DD_OK;
  // Counts successful locks only and is not lowered by Unlock.
  int locks_ = 0;
};

}  // namespace d3d::testing
