// Blt and BltFast: colour fills with raw values, copies with stretching, colour keys and format
// conversion, clipped to the target; on the windowed primary they draw into the window.
#include "platform/ddraw/surface.h"

namespace ddraw {
namespace {

bool Inside(const win::RECT& inner, const win::RECT& outer) {
  return !gdi::IsEmpty(inner) && gdi::Intersect(inner, outer) == inner;
}

}  // namespace

HRESULT Surface::CheckBlitSource(Surface* source) {
  if (!source) return DDERR_INVALIDOBJECT;
  // A copy to the screen has the drawing done as it copies (CopyToScreen).
  if (!spec_.screen) source->SettleOwedDrawing();
  if (source->Lost()) return DDERR_SURFACELOST;
  if (source->spec_.screen) return DDERR_UNSUPPORTED;  // the screen cannot be read back
  if (source->Busy() || Busy()) return DDERR_SURFACEBUSY;
  return DD_OK;
}

HRESULT Surface::Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx) {
  if (HRESULT fault = device_->Fault("IDirectDrawSurface7::Blt"); fault != DD_OK) return fault;
  // A copy may join the drawing owed to this surface (CopyFrom); anything else has it done first.
  if (Lost() || (flags & (DDBLT_COLORFILL | DDBLT_DEPTHFILL))) SettlePixels();
  if (Lost()) return DDERR_SURFACELOST;
  if (flags & (DDBLT_COLORFILL | DDBLT_DEPTHFILL)) return ColorFill(destRect, flags, fx);
  if (!source) return DDERR_INVALIDPARAMS;
  Surface* from = From(source);
  if (HRESULT hr = CheckBlitSource(from); hr != DD_OK) return hr;
  gdi::CopyOptions options;
  if (flags & DDBLT_KEYSRCOVERRIDE) {
    if (!fx || fx->dwSize != kBltFxSize) return DDERR_INVALIDPARAMS;
    options.sourceKey = true;
    options.keyValue = fx->ddckSrcColorkey.dwColorSpaceLowValue;
  } else if (flags & DDBLT_KEYSRC) {
    if (!from->sourceKey_) return DDERR_NOCOLORKEY;
    options.sourceKey = true;
    options.keyValue = from->sourceKey_->dwColorSpaceLowValue;
  }
  const win::RECT fromRect = sourceRect ? *sourceRect : from->Bounds();
  const win::RECT toRect = destRect ? *destRect : Bounds();
  if (!Inside(fromRect, from->Bounds()) || gdi::IsEmpty(toRect) || !gdi::WithinLimits(toRect)) return DDERR_INVALIDRECT;
  if (spec_.screen) return CopyToScreen(*from, toRect, fromRect, options);
  return CopyFrom(*from, toRect, fromRect, options);
}

HRESULT Surface::BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, RECT* sourceRect, DWORD trans) {
  if (HRESULT fault = device_->Fault("IDirectDrawSurface7::BltFast"); fault != DD_OK) return fault;
  if (Lost()) {
    SettlePixels();
    return DDERR_SURFACELOST;
  }
  if (!source) return DDERR_INVALIDPARAMS;
  if (trans & DDBLTFAST_DESTCOLORKEY) return DDERR_UNSUPPORTED;
  Surface* from = From(source);
  if (HRESULT hr = CheckBlitSource(from); hr != DD_OK) return hr;
  gdi::CopyOptions options;
  if ((trans & DDBLTFAST_SRCCOLORKEY) && from->sourceKey_) {
    options.sourceKey = true;
    options.keyValue = from->sourceKey_->dwColorSpaceLowValue;
  }
  win::RECT fromRect = sourceRect ? *sourceRect : from->Bounds();
  if (gdi::IsEmpty(fromRect)) return DDERR_INVALIDRECT;
  // Positions arrive as DWORDs; a caller's negative position is taken as such and clipped.
  LONG left = static_cast<LONG>(x), top = static_cast<LONG>(y);
  if (!gdi::WithinLimits({left, top, left, top}) || !gdi::WithinLimits(fromRect)) return DDERR_INVALIDRECT;
  const win::RECT cut = gdi::Intersect(fromRect, from->Bounds());
  if (gdi::IsEmpty(cut)) return DD_OK;
  left += cut.left - fromRect.left;
  top += cut.top - fromRect.top;
  fromRect = cut;
  const win::RECT toRect{left, top, left + fromRect.Width(), top + fromRect.Height()};
  if (spec_.screen) return CopyToScreen(*from, toRect, fromRect, options);
  return CopyFrom(*from, toRect, fromRect, options);
}

bool Surface::CopyJoinsOwedDrawing(Surface& source, const win::RECT& to, const win::RECT& from,
                                   const gdi::CopyOptions& options) {
  if (!pendingDrawing_ || &source == this || source.pendingDrawing_) return false;
  if (source.pendingReader_ && source.pendingReader_ != pendingDrawing_) return false;
  // The screen shows what lands on the primary at once; a palette's entries change unannounced.
  if ((spec_.caps.dwCaps & DDSCAPS_PRIMARYSURFACE) || spec_.layout.palettized || source.spec_.layout.palettized) return false;
  if (to.right - to.left != from.right - from.left || to.bottom - to.top != from.bottom - from.top) return false;
  if (!pendingDrawing_->TakeCopy({source, source.pixels_, source.codec_, codec_, to, from, options})) return false;
  ++contentVersion_;
  return true;
}

HRESULT Surface::CopyFrom(Surface& source, const win::RECT& to, const win::RECT& from, const gdi::CopyOptions& options) {
  if (CopyJoinsOwedDrawing(source, to, from, options)) return DD_OK;
  SettlePixels();
  gdi::CopyPixels(pixels_, codec_, to, Bounds(), gdi::PixelSource{source.pixels_, source.codec_}, from, options);
  ++contentVersion_;
  if (device_->exclusive && (spec_.caps.dwCaps & DDSCAPS_PRIMARYSURFACE) && flipChain_.empty()) PresentToWindow();
  return DD_OK;
}

HRESULT Surface::ColorFill(const RECT* destRect, DWORD flags, const DDBLTFX* fx) {
  if (!fx || fx->dwSize != kBltFxSize) return DDERR_INVALIDPARAMS;
  if (Busy()) return DDERR_SURFACEBUSY;
  const bool depth = (flags & DDBLT_DEPTHFILL) != 0;
  if (depth != ((spec_.caps.dwCaps & DDSCAPS_ZBUFFER) != 0)) return DDERR_INVALIDPARAMS;
  const win::RECT rect = destRect ? *destRect : Bounds();
  if (gdi::IsEmpty(rect) || !gdi::WithinLimits(rect)) return DDERR_INVALIDRECT;
  const DWORD raw = depth ? fx->dwFillDepth : fx->dwFillColor;
  if (spec_.screen) return FillScreen(rect, raw);
  gdi::FillPixels(pixels_, rect, raw);
  ++contentVersion_;
  if (device_->exclusive && (spec_.caps.dwCaps & DDSCAPS_PRIMARYSURFACE) && flipChain_.empty()) PresentToWindow();
  return DD_OK;
}

HWND Surface::PresentationWindow() const {
  if (clipper_ && clipper_->Window()) return clipper_->Window();
  return device_->window;
}

gdi::PixelBuffer ClientBuffer(const win::ClientPixels& client) {
  gdi::PixelBuffer buffer;
  if (client.width <= 0 || client.height <= 0) return buffer;
  buffer.bits = client.pixels;
  buffer.pitch = client.pitch;
  buffer.width = client.width;
  buffer.height = client.height;
  buffer.format = gdi::PixelFormat{32, false, 0xFF0000, 0x00FF00, 0x0000FF, 0};
  return buffer;
}

namespace {

win::RECT Offset(const win::RECT& r, LONG dx, LONG dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace

// `to` is in screen coordinates; only the part over the window's client area is drawn.
HRESULT Surface::CopyToScreen(Surface& source, const win::RECT& to, const win::RECT& from, const gdi::CopyOptions& options) {
  HWND window = PresentationWindow();
  const win::RECT client = window ? window->ClientRectOnScreen() : win::RECT{};
  // No window, or none where the copy lands: the blit went to a screen nobody sees.
  if (!window || gdi::IsEmpty(gdi::Intersect(to, client))) {
    source.SettleOwedDrawing();
    return DD_OK;
  }
  const gdi::PixelBuffer target = ClientBuffer(window->LockClientPixels());
  if (!target.bits) {
    source.SettleOwedDrawing();
    window->PresentClientPixels(win::RECT{});
    return DD_OK;
  }
  const gdi::PixelCodec targetCodec(target.format);
  const win::RECT local = Offset(to, -client.left, -client.top);
  // A frame still owed is copied out by its owner as it fills it in, where the copy is unstretched.
  const CopyOut copy{target, targetCodec, source.pixels_, source.codec_, local, gdi::Bounds(target), from, options};
  win::RECT dirty{};
  const bool unstretched = local.Width() == from.Width() && local.Height() == from.Height();
  if (unstretched && source.SettleOwedDrawingInto(copy, dirty)) {
    window->PresentClientPixels(dirty);
    return DD_OK;
  }
  source.SettleOwedDrawing();
  dirty = gdi::CopyPixels(target, targetCodec, local, gdi::Bounds(target), gdi::PixelSource{source.pixels_, source.codec_}, from, options);
  window->PresentClientPixels(dirty);
  return DD_OK;
}

HRESULT Surface::FillScreen(const win::RECT& rect, DWORD raw) {
  HWND window = PresentationWindow();
  if (!window) return DD_OK;
  const win::RECT client = window->ClientRectOnScreen();
  if (gdi::IsEmpty(gdi::Intersect(rect, client))) return DD_OK;
  const gdi::PixelBuffer target = ClientBuffer(window->LockClientPixels());
  if (!target.bits) {
    window->PresentClientPixels(win::RECT{});
    return DD_OK;
  }
  const win::RECT local = gdi::Intersect(Offset(rect, -client.left, -client.top), gdi::Bounds(target));
  // The fill value is in the screen mode's format; the window shows it as 32-bit colour.
  gdi::FillPixels(target, local, codec_.Decode(raw) & 0xFFFFFFu);
  window->PresentClientPixels(local);
  return DD_OK;
}

}  // namespace ddraw
