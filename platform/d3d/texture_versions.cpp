// The content versions of a texture's mip chain: how the device knows that a texture it converted
// in an earlier scene is still what the surfaces hold, so it is not read again every scene.
#include "platform/d3d/texture_upload.h"
#include "platform/ddraw/surface.h"

namespace d3d {
namespace {

constexpr DWORD kPalettized = ddraw::DDPF_PALETTEINDEXED1 | ddraw::DDPF_PALETTEINDEXED2 | ddraw::DDPF_PALETTEINDEXED4 |
                              ddraw::DDPF_PALETTEINDEXEDTO8 | ddraw::DDPF_PALETTEINDEXED8;

// A level whose changes all show in its version: one of our surfaces, present, without a palette
// (a palette's entries change without the surface taking part).
const ddraw::Surface* TrackedLevel(ddraw::IDirectDrawSurface7* level) {
  const ddraw::Surface* ours = ddraw::Surface::From(level);
  if (!ours || level->IsLost() != ddraw::DD_OK) return nullptr;
  ddraw::DDPIXELFORMAT format;
  if (FAILED(level->GetPixelFormat(&format)) || (format.dwFlags & kPalettized)) return nullptr;
  return ours;
}

}  // namespace

bool ReadChainVersions(ddraw::IDirectDrawSurface7* surface, ChainVersions& out) {
  out = ChainVersions{};
  win::ComPtr<ddraw::IDirectDrawSurface7> level = win::ComPtr<ddraw::IDirectDrawSurface7>::Share(surface);
  while (level && out.count < kMaxMipLevels) {
    const ddraw::Surface* tracked = TrackedLevel(level.Get());
    if (!tracked) return false;
    out.versions[static_cast<std::size_t>(out.count++)] = tracked->ContentVersion();
    ddraw::DDSCAPS2 caps;
    caps.dwCaps = ddraw::DDSCAPS_TEXTURE | ddraw::DDSCAPS_MIPMAP;
    win::ComPtr<ddraw::IDirectDrawSurface7> next;
    if (FAILED(level->GetAttachedSurface(&caps, next.ReleaseAndGetAddressOf()))) next.Reset();
    level = next;
  }
  return true;
}

}  // namespace d3d
