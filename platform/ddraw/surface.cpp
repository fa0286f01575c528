// Surfaces: life, description, locks, device contexts, colour keys, palettes, clippers and
// attachments. Blits are in surface_blit.cpp, flipping and presenting in surface_flip.cpp.
#include "platform/ddraw/surface.h"

#include <algorithm>
#include <utility>

#include "platform/ddraw/pixel_formats.h"

namespace ddraw {

// Implements a surface as a block of ordinary memory with a pixel view and a codec bound to it.
// Lock and GetDC first finish drawing that is still owed, then refuse a lost surface or a
// conflicting hold, and only then hand out pixels. Loss is not an event but a comparison of the
// saved mode generation with the machine's, and Restore brings the two together again. Unlocking,
// releasing a context, and changing a key or palette raise the content version, which marks the
// surface as changed. Attachments live in two lists, those made with the surface and the z-buffers
// added by callers.
Surface::Surface(std::shared_ptr<DeviceState> device, const SurfaceSpec& spec)
    : device_(std::move(device)),
      live_(device_->display),
      spec_(spec),
      codec_(spec.layout),
      generation_(device_->display->ModeGeneration()) {
  // The screen surface gets no memory, which leaves its pixel pointer null.
  if (!spec_.screen) memory_.assign(static_cast<std::size_t>(RowPitch(spec_.width, spec_.layout.bitCount)) * spec_.height, 0);
  BindPixels();
}

// Gives back what the creator reserved; the constructor itself reserves nothing.
Surface::~Surface() { device_->display->ReleaseVideoMemory(spec_.videoBytes); }

// Must run again whenever the memory or the palette is replaced, since the view and the codec hold
// raw pointers into both. The codec is rebuilt last because it takes the palette pointer set just
// before.
void Surface::BindPixels() {
  pixels_.bits = memory_.empty() ? nullptr : memory_.data();
  pixels_.pitch = static_cast<int>(RowPitch(spec_.width, spec_.layout.bitCount));
  pixels_.width = static_cast<int>(spec_.width);
  pixels_.height = static_cast<int>(spec_.height);
  pixels_.format = spec_.layout;
  pixels_.palette = palette_ ? palette_->Argb() : nullptr;
  codec_ = gdi::PixelCodec(spec_.layout, pixels_.palette);
}

// Gives null for a null pointer or for another implementation of the interface, so callers test
// the result.
Surface* Surface::From(IDirectDrawSurface7* surface) { return dynamic_cast<Surface*>(surface); }

HRESULT Surface::QueryInterface(REFIID iid, void** object) {
  if (!object) return DDERR_INVALIDPARAMS;
  *object = nullptr;
  if (!(iid == win::IID_IUnknown) && !(iid == IID_IDirectDrawSurface7)) return win::E_NOINTERFACE;
  AddRef();
  *object = static_cast<IDirectDrawSurface7*>(this);
  return DD_OK;
}

// The two hooks can name different recordings. Each is looked at only when its turn comes, so a
// hook cleared while the first recording finishes is simply skipped.
void Surface::SettlePixels() {
  SettleOwedDrawing();
  SettleReader();
}

void Surface::SettleReader() {
  if (!pendingReader_) return;
  // The hook is taken off before the call. If finishing the recording leads back to this surface,
  // it finds nothing pending instead of recursing.
  PendingDrawing* reader = std::exchange(pendingReader_, nullptr);
  reader->FinishPendingDrawing(*this);
}

void Surface::SettleOwedDrawing() {
  if (!pendingDrawing_) return;
  PendingDrawing* owner = std::exchange(pendingDrawing_, nullptr);
  owner->FinishPendingDrawing(*this);
}

// False means the caller still has to copy, whether nothing was owed or the owner only finished
// the drawing. Only true comes with a rectangle in written.
bool Surface::SettleOwedDrawingInto(const CopyOut& copy, win::RECT& written) {
  if (!pendingDrawing_) return false;
  PendingDrawing* owner = std::exchange(pendingDrawing_, nullptr);
  return owner->FinishPendingDrawingInto(*this, copy, written);
}

// A surface made at generation 4 is lost once the machine reaches 5, and stays so until Restore
// records 5. Surfaces not marked losable skip the comparison.
bool Surface::Lost() const { return spec_.losable && generation_ != device_->display->ModeGeneration(); }

HRESULT Surface::IsLost() { return Lost() ? DDERR_SURFACELOST : DD_OK; }

HRESULT Surface::Restore() {
  if (HRESULT fault = device_->Fault("IDirectDrawSurface7::Restore"); fault != DD_OK) return fault;
  // Settling comes before clearing; otherwise a recording finished later could draw old content
  // onto the cleared memory, or copy zeros out of it.
  SettlePixels();
  if (Lost()) {
    // Lost memory comes back with undefined contents; ours comes back cleared.
    generation_ = device_->display->ModeGeneration();
    std::fill(memory_.begin(), memory_.end(), std::uint8_t{0});
    ++contentVersion_;
  }
  // Runs even when this surface is not lost, as each child keeps its own generation. Back buffers
  // hang one from the next, so restoring the front reaches the whole chain.
  for (auto& child : implicit_) child->Restore();
  return DD_OK;
}

// Counts this surface and the smaller levels linked below it. In a chain of 64, 32 and 16 pixels
// the top reports 3 and the middle one 2.
DWORD Surface::MipLevelsFromHere() const {
  DWORD levels = 1;
  for (const Surface* s = this; s;) {
    const Surface* next = nullptr;
    for (const auto& child : s->implicit_) {
      if (child->spec_.caps.dwCaps & DDSCAPS_MIPMAP) next = child.Get();
    }
    if (next) ++levels;
    s = next;
  }
  return levels;
}

void Surface::FillDescription(DDSURFACEDESC2& desc) const {
  // Wipes the caller's structure, so optional fields mean something only when their flag is set
  // below.
  desc = DDSURFACEDESC2{};
  desc.dwSize = kSurfaceDescSize;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
  desc.dwWidth = spec_.width;
  desc.dwHeight = spec_.height;
  desc.lPitch = pixels_.pitch;
  desc.ddpfPixelFormat = spec_.format;
  desc.ddsCaps = spec_.caps;
  if (!flipChain_.empty()) {
    desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = static_cast<DWORD>(flipChain_.size());
  }
  if (spec_.caps.dwCaps & DDSCAPS_MIPMAP) {
    desc.dwFlags |= DDSD_MIPMAPCOUNT;
    desc.dwMipMapCount = MipLevelsFromHere();
  }
  if (spec_.caps.dwCaps & DDSCAPS_TEXTURE) {
    desc.dwFlags |= DDSD_TEXTURESTAGE;
    desc.dwTextureStage = spec_.textureStage;
  }
  if (sourceKey_) {
    desc.dwFlags |= DDSD_CKSRCBLT;
    desc.ddckCKSrcBlt = *sourceKey_;
  }
  if (destKey_) {
    desc.dwFlags |= DDSD_CKDESTBLT;
    desc.ddckCKDestBlt = *destKey_;
  }
}

HRESULT Surface::GetSurfaceDesc(DDSURFACEDESC2* desc) {
  if (HRESULT fault = device_->Fault("IDirectDrawSurface7::GetSurfaceDesc"); fault != DD_OK) return fault;
  // The size must match because the whole structure is about to be overwritten; a smaller one
  // would be overrun.
  if (!desc || desc->dwSize != kSurfaceDescSize) return DDERR_INVALIDPARAMS;
  FillDescription(*desc);
  return DD_OK;
}

HRESULT Surface::GetPixelFormat(DDPIXELFORMAT* format) {
  if (!format) return DDERR_INVALIDPARAMS;
  *format = spec_.format;
  return DD_OK;
}

HRESULT Surface::GetCaps(DDSCAPS2* caps) {
  if (!caps) return DDERR_INVALIDPARAMS;
  *caps = spec_.caps;
  return DD_OK;
}

HRESULT Surface::Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD, HANDLE) {
  if (HRESULT fault = device_->Fault("IDirectDrawSurface7::Lock"); fault != DD_OK) return fault;
  if (!desc || desc->dwSize != kSurfaceDescSize) return DDERR_INVALIDPARAMS;
  // Earlier draws must be in memory before the caller gets a pointer to it.
  SettlePixels();
  if (Lost()) return DDERR_SURFACELOST;
  if (spec_.screen) return DDERR_UNSUPPORTED;  // the windowed screen is not ours to lock
  if (Busy()) return DDERR_SURFACEBUSY;
  const win::RECT area = rect ? *rect : Bounds();
  // A rectangle reaching outside is refused, not clipped: on a 640-wide surface, 600 to 700
  // intersects to 600 to 640 and no longer equals the request.
  if (gdi::IsEmpty(area) || !(gdi::Intersect(area, Bounds()) == area)) return DDERR_INVALIDRECT;
  FillDescription(*desc);
  desc->dwFlags |= DDSD_LPSURFACE;
  // At 16 bits and a pitch of 1280, left 10 and top 2 give an offset of 2 * 1280 + 10 * 2 = 2580
  // bytes. The reported pitch stays that of the full surface, so callers step rows with it even
  // for a partial lock.
  desc->lpSurface = pixels_.bits + static_cast<std::size_t>(area.top) * pixels_.pitch +
                    static_cast<std::size_t>(area.left) * codec_.BytesPerPixel();
  locked_ = true;
  return DD_OK;
}

HRESULT Surface::Unlock(RECT*) {
  if (HRESULT fault = device_->Fault("IDirectDrawSurface7::Unlock"); fault != DD_OK) return fault;
  if (!locked_) return DDERR_NOTLOCKED;
  locked_ = false;
  // Nothing records whether the caller wrote through the pointer, so each unlock counts as a
  // change.
  ++contentVersion_;
  return DD_OK;
}

HRESULT Surface::GetDC(HDC* dc) {
  if (HRESULT fault = device_->Fault("IDirectDrawSurface7::GetDC"); fault != DD_OK) return fault;
  if (!dc) return DDERR_INVALIDPARAMS;
  *dc = nullptr;
  SettlePixels();
  if (Lost()) return DDERR_SURFACELOST;
  // The screen surface has no memory to draw into, and a z-buffer holds depths rather than
  // colours.
  if (spec_.screen || (spec_.caps.dwCaps & DDSCAPS_ZBUFFER)) return DDERR_CANTCREATEDC;
  if (dcOut_) return DDERR_DCALREADYCREATED;
  if (locked_) return DDERR_SURFACEBUSY;
  // The one context object is a member that is rebound here, which is why only one may be out at a
  // time.
  dc_.Reset(pixels_);
  dcOut_ = true;
  *dc = &dc_;
  return DD_OK;
}

HRESULT Surface::ReleaseDC(HDC dc) {
  if (!dcOut_) return DDERR_NODC;
  if (dc != &dc_) return DDERR_INVALIDPARAMS;
  dcOut_ = false;
  ++contentVersion_;
  // Without back buffers there is no flip to show the result, so a full-screen primary is
  // presented as soon as drawing through the context ends.
  if (device_->exclusive && (spec_.caps.dwCaps & DDSCAPS_PRIMARYSURFACE) && flipChain_.empty()) PresentToWindow();
  return DD_OK;
}

HRESULT Surface::SetColorKey(DWORD flags, DDCOLORKEY* key) {
  if (HRESULT fault = device_->Fault("IDirectDrawSurface7::SetColorKey"); fault != DD_OK) return fault;
  std::optional<DDCOLORKEY>* slot = nullptr;
  if (flags & DDCKEY_SRCBLT) slot = &sourceKey_;
  if (flags & DDCKEY_DESTBLT) slot = &destKey_;
  if (!slot) return (flags & (DDCKEY_SRCOVERLAY | DDCKEY_DESTOVERLAY)) ? DDERR_UNSUPPORTED : DDERR_INVALIDPARAMS;
  // The version rises although no pixel changes, because the key alters how the pixels are to be
  // read.
  ++contentVersion_;
  if (key) {
    *slot = *key;
  } else {
    // A null key removes the one that was set.
    slot->reset();
  }
  return DD_OK;
}

HRESULT Surface::GetColorKey(DWORD flags, DDCOLORKEY* key) {
  if (!key) return DDERR_INVALIDPARAMS;
  const std::optional<DDCOLORKEY>* slot = (flags & DDCKEY_SRCBLT) ? &sourceKey_ : (flags & DDCKEY_DESTBLT) ? &destKey_ : nullptr;
  if (!slot) return DDERR_INVALIDPARAMS;
  if (!*slot) return DDERR_NOCOLORKEY;
  *key = **slot;
  return DD_OK;
}

HRESULT Surface::SetPalette(IDirectDrawPalette* palette) {
  if (HRESULT fault = device_->Fault("IDirectDrawSurface7::SetPalette"); fault != DD_OK) return fault;
  Palette* ours = palette ? dynamic_cast<Palette*>(palette) : nullptr;
  if (palette && !ours) return DDERR_INVALIDOBJECT;
  if (!spec_.layout.palettized) return DDERR_NOTPALETTIZED;
  // A context handed out reads the palette it was given; it must not be swapped under it.
  if (dcOut_) return DDERR_SURFACEBUSY;
  // A null palette detaches the current one.
  palette_ = win::ComPtr<Palette>::Share(ours);
  ++contentVersion_;
  // Has to follow the assignment, or the view would keep pointing into the table of a palette that
  // may just have been freed.
  BindPixels();
  return DD_OK;
}

HRESULT Surface::GetPalette(IDirectDrawPalette** palette) {
  if (!palette) return DDERR_INVALIDPARAMS;
  *palette = nullptr;
  if (!palette_) return DDERR_NOPALETTEATTACHED;
  // The caller receives a reference of its own and must release it.
  palette_->AddRef();
  *palette = palette_.Get();
  return DD_OK;
}

HRESULT Surface::SetClipper(IDirectDrawClipper* clipper) {
  if (HRESULT fault = device_->Fault("IDirectDrawSurface7::SetClipper"); fault != DD_OK) return fault;
  Clipper* ours = clipper ? dynamic_cast<Clipper*>(clipper) : nullptr;
  if (clipper && !ours) return DDERR_INVALIDOBJECT;
  clipper_ = win::ComPtr<Clipper>::Share(ours);
  return DD_OK;
}

HRESULT Surface::GetClipper(IDirectDrawClipper** clipper) {
  if (!clipper) return DDERR_INVALIDPARAMS;
  *clipper = nullptr;
  if (!clipper_) return DDERR_NOCLIPPERATTACHED;
  clipper_->AddRef();
  *clipper = clipper_.Get();
  return DD_OK;
}

void Surface::AttachImplicit(win::ComPtr<Surface> surface) { implicit_.push_back(std::move(surface)); }

// An attachment matches when it has all the requested bits; extra bits do not matter. Those made
// with the surface are searched before the added z-buffers, and the first match is returned with a
// new reference. Asking a front buffer for DDSCAPS_BACKBUFFER therefore yields the first back
// buffer, and the next one is found by asking that buffer.
HRESULT Surface::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) {
  if (HRESULT fault = device_->Fault("IDirectDrawSurface7::GetAttachedSurface"); fault != DD_OK) return fault;
  if (!caps || !surface) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  const auto matches = [caps](const Surface& s) {
    return (s.spec_.caps.dwCaps & caps->dwCaps) == caps->dwCaps && (s.spec_.caps.dwCaps2 & caps->dwCaps2) == caps->dwCaps2;
  };
  for (const auto* list : {&implicit_, &explicit_}) {
    for (const auto& candidate : *list) {
      if (!matches(*candidate)) continue;
      candidate->AddRef();
      *surface = candidate.Get();
      return DD_OK;
    }
  }
  return DDERR_NOTFOUND;
}

HRESULT Surface::AddAttachedSurface(IDirectDrawSurface7* surface) {
  if (HRESULT fault = device_->Fault("IDirectDrawSurface7::AddAttachedSurface"); fault != DD_OK) return fault;
  if (!surface) return DDERR_INVALIDPARAMS;
  Surface* other = From(surface);
  if (!other) return DDERR_INVALIDOBJECT;
  if (other == this) return DDERR_CANNOTATTACHSURFACE;
  for (const auto& s : explicit_) {
    if (s.Get() == other) return DDERR_SURFACEALREADYATTACHED;
  }
  // Only a z-buffer, at least as large as this surface, is attached explicitly; it cannot hold
  // attachments itself, so no chain of references can close into a cycle.
  const bool depth = (other->spec_.caps.dwCaps & DDSCAPS_ZBUFFER) != 0;
  // A 640x480 surface accepts an 800x600 z-buffer but not a 640x400 one.
  if (!depth || (spec_.caps.dwCaps & DDSCAPS_ZBUFFER) || other->spec_.width < spec_.width ||
      other->spec_.height < spec_.height) {
    return DDERR_CANNOTATTACHSURFACE;
  }
  explicit_.push_back(win::ComPtr<Surface>::Share(other));
  return DD_OK;
}

HRESULT Surface::DeleteAttachedSurface(DWORD, IDirectDrawSurface7* surface) {
  // Null detaches the z-buffers added by callers and leaves the flip chain and mip levels in
  // place.
  if (!surface) {
    explicit_.clear();
    return DD_OK;
  }
  Surface* other = From(surface);
  for (auto it = explicit_.begin(); it != explicit_.end(); ++it) {
    if (it->Get() != other) continue;
    explicit_.erase(it);
    return DD_OK;
  }
  // Surfaces created as part of this one get a distinct error, since callers cannot take them out
  // of the chain.
  for (const auto& s : implicit_) {
    if (s.Get() == other) return DDERR_CANNOTDETACHSURFACE;
  }
  return DDERR_SURFACENOTATTACHED;
}

}  // namespace ddraw
