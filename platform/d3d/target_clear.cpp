// The raw values of a clear and their writing (see target_clear.h).
#include "platform/d3d/target_clear.h"

#include <algorithm>

namespace d3d {
namespace {

// Takes 0xAARRGGBB and keeps each channel's top bits, truncating, not rounding: 0xFF8040FF in 565
// gives 0x8000 | 0x0200 | 0x001F = 0x821F.
std::uint32_t PackTargetColor(ColorLayout layout, D3DCOLOR c) {
  switch (layout) {
    case ColorLayout::kRgb565: return ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F);
    case ColorLayout::kRgb555: return ((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x001F);
    case ColorLayout::kXrgb8888: break;
  }
  return c & 0x00FFFFFFu;
}

// `keep` marks the bits of a pixel that survive. `value` must have none of them set, because it is
// ORed over what was kept. The pitch counts bytes, so the row is found before the cast to Word.
template <typename Word>
void FillRows(std::uint8_t* bits, std::int32_t pitch, const D3DRECT& r, Word value, Word keep) {
  for (int y = r.y1; y < r.y2; ++y) {
    Word* row = reinterpret_cast<Word*>(bits + static_cast<std::ptrdiff_t>(y) * pitch);
    if (keep == 0) {
      std::fill(row + r.x1, row + r.x2, value);
      continue;
    }
    for (int x = r.x1; x < r.x2; ++x) row[x] = static_cast<Word>((row[x] & keep) | value);
  }
}

}  // namespace

ClearCommand MakeClearCommand(const D3DRECT& rect, DWORD flags, D3DCOLOR color, float z, DWORD stencil,
                              ColorLayout layout, int depthBytes, std::uint32_t depthMask) {
  ClearCommand clear;
  clear.rect = rect;
  clear.color = (flags & D3DCLEAR_TARGET) != 0;
  clear.colorValue = PackTargetColor(layout, color);
  clear.depth = (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0;
  if (!clear.depth) return clear;
  float depth = std::clamp(z, 0.0f, 1.0f);
  if (depthBytes == 2) {
    clear.depthValue = static_cast<std::uint16_t>(depth * 65535.0f + 0.5f);
    return clear;
  }
  if (flags & D3DCLEAR_ZBUFFER) {
    // A full 32-bit mask would round up to 2^32 as a float, which does not fit the integer cast;
    // 4294967040 is the largest float below it. With a 24-bit mask, depth 1 plus the 0.5 rounds to
    // 16777216, and the min brings it back to 0xFFFFFF.
    float scale = depthMask == 0xFFFFFFFFu ? 4294967040.0f : static_cast<float>(depthMask);
    clear.depthValue |= std::min(static_cast<std::uint32_t>(depth * scale + 0.5f), depthMask);
  } else {
    clear.depthKeep |= depthMask;
  }
  // Stencil sits in the top byte, limited to bits outside the depth mask. Clearing only depth 1
  // under mask 0x00FFFFFF gives value 0x00FFFFFF and keep 0xFF000000.
  if (flags & D3DCLEAR_STENCIL) clear.depthValue |= (stencil << 24) & ~depthMask;
  else clear.depthKeep |= ~depthMask;
  return clear;
}

// Right and bottom edges are exclusive, so calls with adjoining `within` rectangles never write
// the same pixel twice.
void ClearWithin(const ColorTarget& color, const DepthTarget& depth, const ClearCommand& clear, const D3DRECT& within) {
  const D3DRECT r{std::max(clear.rect.x1, within.x1), std::max(clear.rect.y1, within.y1),
                  std::min(clear.rect.x2, within.x2), std::min(clear.rect.y2, within.y2)};
  if (r.x1 >= r.x2 || r.y1 >= r.y2) return;
  if (clear.color) {
    if (color.layout == ColorLayout::kXrgb8888) FillRows<std::uint32_t>(color.bits, color.pitch, r, clear.colorValue, 0);
    else FillRows<std::uint16_t>(color.bits, color.pitch, r, static_cast<std::uint16_t>(clear.colorValue), 0);
  }
  if (!clear.depth) return;
  if (depth.bytesPerPixel == 2)
    FillRows<std::uint16_t>(depth.bits, depth.pitch, r, static_cast<std::uint16_t>(clear.depthValue), 0);
  else
    FillRows<std::uint32_t>(depth.bits, depth.pitch, r, clear.depthValue, clear.depthKeep);
}

}  // namespace d3d
