// A 256-entry DirectDraw palette; with DDPCAPS_ALPHA the entries' flags byte is their alpha.
#pragma once

#include <array>
#include <memory>

#include "platform/ddraw/device_state.h"

namespace ddraw {

class Palette final : public win::ComObject<IDirectDrawPalette> {
 public:
  Palette(std::shared_ptr<DeviceState> device, DWORD caps, const PALETTEENTRY* entries);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT GetCaps(DWORD* caps) override;
  HRESULT GetEntries(DWORD flags, DWORD base, DWORD count, PALETTEENTRY* entries) override;
  HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, const PALETTEENTRY* entries) override;

  // The entries as 0xAARRGGBB (alpha 0xFF unless the palette has DDPCAPS_ALPHA).
  const std::uint32_t* Argb() const { return argb_.data(); }

 private:
  void UpdateArgb(DWORD first, DWORD count);

  std::shared_ptr<DeviceState> device_;
  LiveToken live_;
  DWORD caps_;
  std::array<PALETTEENTRY, 256> entries_{};
  std::array<std::uint32_t, 256> argb_{};
};

// Checks CreatePalette's arguments and makes the palette.
HRESULT CreatePaletteFor(const std::shared_ptr<DeviceState>& device, DWORD flags, const PALETTEENTRY* entries,
                         IDirectDrawPalette** palette);

}  // namespace ddraw
