// Palettes: entry storage, the colour table used to decode palettized pixels, creation checks.
#include "platform/ddraw/palette.h"

namespace ddraw {

// Stores 256 colours twice: as the entries callers read and write, and as 32-bit words for
// decoding pixels. SetEntries changes the first and then rebuilds the same range of the second, in
// place, so a pointer obtained from Argb() stays valid and shows the new colours. The constructor
// reads 256 entries unconditionally and relies on CreatePaletteFor to refuse a null array.
Palette::Palette(std::shared_ptr<DeviceState> device, DWORD caps, const PALETTEENTRY* entries)
    : device_(std::move(device)), live_(device_->display), caps_(caps) {
  for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i] = entries[i];
  UpdateArgb(0, 256);
}

HRESULT Palette::QueryInterface(REFIID iid, void** object) {
  if (!object) return DDERR_INVALIDPARAMS;
  *object = nullptr;
  if (!(iid == win::IID_IUnknown) && !(iid == IID_IDirectDrawPalette)) return win::E_NOINTERFACE;
  AddRef();
  *object = static_cast<IDirectDrawPalette*>(this);
  return DD_OK;
}

HRESULT Palette::GetCaps(DWORD* caps) {
  if (!caps) return DDERR_INVALIDPARAMS;
  *caps = caps_;
  return DD_OK;
}

HRESULT Palette::GetEntries(DWORD, DWORD base, DWORD count, PALETTEENTRY* entries) {
  if (HRESULT fault = device_->Fault("IDirectDrawPalette::GetEntries"); fault != DD_OK) return fault;
  // Testing base first keeps 256 - base from wrapping. Base 250 allows a count of 6 but not 7, and
  // base 256 allows only 0.
  if (!entries || base > 256 || count > 256 - base) return DDERR_INVALIDPARAMS;
  for (DWORD i = 0; i < count; ++i) entries[i] = entries_[base + i];
  return DD_OK;
}

HRESULT Palette::SetEntries(DWORD, DWORD start, DWORD count, const PALETTEENTRY* entries) {
  if (HRESULT fault = device_->Fault("IDirectDrawPalette::SetEntries"); fault != DD_OK) return fault;
  if (!entries || start > 256 || count > 256 - start) return DDERR_INVALIDPARAMS;
  for (DWORD i = 0; i < count; ++i) entries_[start + i] = entries[i];
  UpdateArgb(start, count);
  return DD_OK;
}

void Palette::UpdateArgb(DWORD first, DWORD count) {
  const bool alpha = (caps_ & DDPCAPS_ALPHA) != 0;
  for (DWORD i = first; i < first + count; ++i) {
    const PALETTEENTRY& e = entries_[i];
    // Flags 0x80 with red 0xFF, green 0x40 and blue 0 give 0x80FF4000 in an alpha palette and
    // 0xFFFF4000 otherwise.
    const std::uint32_t a = alpha ? e.peFlags : 0xFFu;
    argb_[i] = (a << 24) | (std::uint32_t{e.peRed} << 16) | (std::uint32_t{e.peGreen} << 8) | e.peBlue;
  }
}

// The output is cleared before the remaining checks, so a failure leaves null there. The flags are
// kept unchanged as the caps that GetCaps reports.
HRESULT CreatePaletteFor(const std::shared_ptr<DeviceState>& device, DWORD flags, const PALETTEENTRY* entries,
                         IDirectDrawPalette** palette) {
  if (!palette) return DDERR_INVALIDPARAMS;
  *palette = nullptr;
  if (HRESULT fault = device->Fault("IDirectDraw7::CreatePalette"); fault != DD_OK) return fault;
  if (!entries) return DDERR_INVALIDPARAMS;
  // Only 256-entry palettes exist in this family; the smaller kinds are not offered.
  if (!(flags & DDPCAPS_8BIT) || (flags & (DDPCAPS_1BIT | DDPCAPS_2BIT | DDPCAPS_4BIT))) return DDERR_UNSUPPORTED;
  *palette = new Palette(device, flags, entries);
  return DD_OK;
}

}  // namespace ddraw
