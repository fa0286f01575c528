// A DirectDraw surface in CPU memory: its description, pixels, colour keys, palette, clipper and
// attached surfaces (flip chain, mip-map levels, z-buffer). The windowed primary surface has no
// pixels of its own: it is the screen, and blits to it land in the window behind it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ddraw/clipper.h"
#include "platform/ddraw/device_state.h"
#include "platform/ddraw/palette.h"
#include "platform/ddraw/pending_drawing.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/pixel_codec.h"

namespace ddraw {

// What CreateSurface decided for one surface.
struct SurfaceSpec {
  DWORD width = 0;
  DWORD height = 0;
  DDPIXELFORMAT format;
  gdi::PixelFormat layout;
  DDSCAPS2 caps;
  DWORD textureStage = 0;
  DWORD videoBytes = 0;   // video memory held while the surface lives
  bool screen = false;    // the windowed primary: no pixels, blits go to a window
  bool losable = false;   // lost when the display mode changes (video memory, not managed)
};

// A window's client pixels as a buffer of the screen's 32-bit format (no bits when it has none).
gdi::PixelBuffer ClientBuffer(const win::ClientPixels& client);

class Surface final : public win::ComObject<IDirectDrawSurface7> {
 public:
  Surface(std::shared_ptr<DeviceState> device, const SurfaceSpec& spec);
  ~Surface() override;

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT AddAttachedSurface(IDirectDrawSurface7* surface) override;
  HRESULT DeleteAttachedSurface(DWORD flags, IDirectDrawSurface7* surface) override;
  HRESULT Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx) override;
  HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, RECT* sourceRect, DWORD trans) override;
  HRESULT Flip(IDirectDrawSurface7* targetOverride, DWORD flags) override;
  HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) override;
  HRESULT GetCaps(DDSCAPS2* caps) override;
  HRESULT GetClipper(IDirectDrawClipper** clipper) override;
  HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) override;
  HRESULT GetDC(HDC* dc) override;
  HRESULT GetPalette(IDirectDrawPalette** palette) override;
  HRESULT GetPixelFormat(DDPIXELFORMAT* format) override;
  HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) override;
  HRESULT IsLost() override;
  HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event) override;
  HRESULT ReleaseDC(HDC dc) override;
  HRESULT Restore() override;
  HRESULT SetClipper(IDirectDrawClipper* clipper) override;
  HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) override;
  HRESULT SetPalette(IDirectDrawPalette* palette) override;
  HRESULT Unlock(RECT* rect) override;

  // Chains built by CreateSurface: back buffers of a primary, the next mip-map level.
  void AttachImplicit(win::ComPtr<Surface> surface);
  void SetFlipChain(std::vector<win::ComPtr<Surface>> backBuffers) { flipChain_ = std::move(backBuffers); }
  // Our own surface behind an interface pointer, or null for anything else.
  static Surface* From(IDirectDrawSurface7* surface);
  // Grows whenever the pixels, colour keys or palette binding may have changed (unlock, released
  // DC, blit or fill into it, flip, restore): a reader that converted the pixels may keep its copy
  // while the value stays the same.
  std::uint64_t ContentVersion() const { return contentVersion_; }
  // Who owes this surface drawing (null: nobody). The owner takes itself off before it goes.
  void SetPendingDrawing(PendingDrawing* owner) { pendingDrawing_ = owner; }
  // Who has recorded copies out of this surface and reads its pixels later (null: nobody): any
  // change to them has that recording filled in first. The reader takes itself off before it goes.
  void SetPendingReader(PendingDrawing* reader) { pendingReader_ = reader; }
  PendingDrawing* PendingReader() const { return pendingReader_; }
  // Has the recording that reads these pixels later filled in now, before they change.
  void SettleReader();

 private:
  bool Lost() const;
  // Has any drawing still owed to the pixels done, and any recording that reads them later; every
  // path to the pixels starts here.
  void SettlePixels();
  // Has only the drawing owed to the pixels done: for a path that reads them.
  void SettleOwedDrawing();
  // The same for a path that copies them out: true when the owner made the copy (see
  // PendingDrawing::FinishPendingDrawingInto).
  bool SettleOwedDrawingInto(const CopyOut& copy, win::RECT& written);
  // Whether the copy onto this surface joined the recording that it is owed.
  bool CopyJoinsOwedDrawing(Surface& source, const win::RECT& to, const win::RECT& from, const gdi::CopyOptions& options);
  bool Busy() const { return locked_ || dcOut_; }
  win::RECT Bounds() const { return {0, 0, static_cast<LONG>(spec_.width), static_cast<LONG>(spec_.height)}; }
  void BindPixels();
  HWND PresentationWindow() const;
  HRESULT CheckBlitSource(Surface* source);
  HRESULT ColorFill(const RECT* destRect, DWORD flags, const DDBLTFX* fx);
  HRESULT CopyFrom(Surface& source, const win::RECT& to, const win::RECT& from, const gdi::CopyOptions& options);
  HRESULT CopyToScreen(Surface& source, const win::RECT& to, const win::RECT& from, const gdi::CopyOptions& options);
  HRESULT FillScreen(const win::RECT& rect, DWORD raw);
  void PresentToWindow();
  void FillDescription(DDSURFACEDESC2& desc) const;
  DWORD MipLevelsFromHere() const;

  std::shared_ptr<DeviceState> device_;
  LiveToken live_;
  SurfaceSpec spec_;
  std::vector<std::uint8_t> memory_;
  gdi::PixelBuffer pixels_;
  gdi::PixelCodec codec_;
  std::uint64_t generation_;
  std::uint64_t contentVersion_ = 0;
  win::ComPtr<Palette> palette_;
  win::ComPtr<Clipper> clipper_;
  std::optional<DDCOLORKEY> sourceKey_;
  std::optional<DDCOLORKEY> destKey_;
  std::vector<win::ComPtr<Surface>> implicit_;  // created with this surface, owned by it
  std::vector<win::ComPtr<Surface>> explicit_;  // attached with AddAttachedSurface (z-buffers)
  std::vector<win::ComPtr<Surface>> flipChain_; // back buffers in flip order (front surface only)
  bool locked_ = false;
  bool dcOut_ = false;
  PendingDrawing* pendingDrawing_ = nullptr;
  PendingDrawing* pendingReader_ = nullptr;
  gdi::DeviceContext dc_;
};

}  // namespace ddraw
