// The copy and fill engine. Row kernels are chosen once per call (raw copy, keyed copy per pixel
// width, palette lookup, general conversion), so the inner loops test no format per pixel.
#include "platform/gdi/blit.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace gdi {
namespace {

// Where the source pixels of one target row come from: source x = floor(d * from / to) for the
// d-th target pixel, stepped exactly with an integer remainder (fixed-point steps drift).
struct RowMapping {
  const std::uint8_t* sourceRow;
  std::int64_t x;
  std::int64_t remainder;
  std::int64_t whole;
  std::int64_t part;
  std::int64_t divisor;
  void Advance() {
    x += whole;
    remainder += part;
    if (remainder >= divisor) {
      remainder -= divisor;
      ++x;
    }
  }
};

struct CopyPlan {
  int targetBytes;
  int sourceBytes;
  bool keyed;
  std::uint32_t keyMask;
  std::uint32_t key;
};

template <int Bytes>
void CopyRowSameFormat(const CopyPlan& plan, std::uint8_t* out, RowMapping map, int count) {
  for (int i = 0; i < count; ++i, out += Bytes, map.Advance()) {
    const std::uint8_t* in = map.sourceRow + map.x * Bytes;
    if (plan.keyed) {
      if ((PixelCodec::Load(in, Bytes) & plan.keyMask) == plan.key) continue;
    }
    std::memcpy(out, in, Bytes);
  }
}

void CopyRowSame(const CopyPlan& plan, std::uint8_t* out, RowMapping map, int count) {
  switch (plan.sourceBytes) {
    case 1: return CopyRowSameFormat<1>(plan, out, map, count);
    case 2: return CopyRowSameFormat<2>(plan, out, map, count);
    case 3: return CopyRowSameFormat<3>(plan, out, map, count);
    default: return CopyRowSameFormat<4>(plan, out, map, count);
  }
}

// Palettized source: every index is converted once, through a table of 256 target pixels.
void CopyRowIndexed(const CopyPlan& plan, const std::array<std::uint32_t, 256>& table, std::uint8_t* out,
                    RowMapping map, int count) {
  for (int i = 0; i < count; ++i, out += plan.targetBytes, map.Advance()) {
    const std::uint32_t index = map.sourceRow[map.x];
    if (plan.keyed && (index & plan.keyMask) == plan.key) continue;
    PixelCodec::Store(out, plan.targetBytes, table[index]);
  }
}

// The last source pixel converted and its target value.
struct ConvertCache {
  std::uint32_t sourceRaw = 0;
  std::uint32_t raw = 0;
  bool valid = false;
};

// Pixel widths are template arguments so that loads and stores compile to single moves.
template <int SourceBytes, int TargetBytes>
void CopyRowConvertedFixed(const CopyPlan& plan, const PixelCodec& to, const PixelCodec& from, ConvertCache& cache,
                           std::uint8_t* out, RowMapping map, int count) {
  for (int i = 0; i < count; ++i, out += TargetBytes, map.Advance()) {
    const std::uint32_t raw = PixelCodec::Load(map.sourceRow + map.x * SourceBytes, SourceBytes);
    if (plan.keyed && (raw & plan.keyMask) == plan.key) continue;
    // Runs of one colour are common and a palettized target searches its palette per colour.
    if (!cache.valid || cache.sourceRaw != raw) cache = {raw, to.Encode(from.Decode(raw)), true};
    PixelCodec::Store(out, TargetBytes, cache.raw);
  }
}

template <int SourceBytes>
void CopyRowConvertedFrom(const CopyPlan& plan, const PixelCodec& to, const PixelCodec& from, ConvertCache& cache,
                          std::uint8_t* out, RowMapping map, int count) {
  switch (plan.targetBytes) {
    case 1: return CopyRowConvertedFixed<SourceBytes, 1>(plan, to, from, cache, out, map, count);
    case 2: return CopyRowConvertedFixed<SourceBytes, 2>(plan, to, from, cache, out, map, count);
    case 3: return CopyRowConvertedFixed<SourceBytes, 3>(plan, to, from, cache, out, map, count);
    default: return CopyRowConvertedFixed<SourceBytes, 4>(plan, to, from, cache, out, map, count);
  }
}

void CopyRowConverted(const CopyPlan& plan, const PixelCodec& to, const PixelCodec& from, ConvertCache& cache,
                      std::uint8_t* out, RowMapping map, int count) {
  switch (plan.sourceBytes) {
    case 1: return CopyRowConvertedFrom<1>(plan, to, from, cache, out, map, count);
    case 2: return CopyRowConvertedFrom<2>(plan, to, from, cache, out, map, count);
    case 3: return CopyRowConvertedFrom<3>(plan, to, from, cache, out, map, count);
    default: return CopyRowConvertedFrom<4>(plan, to, from, cache, out, map, count);
  }
}

bool SameLayout(const PixelCodec& a, const PixelCodec& b, const CopyOptions& options) {
  if (!(a.Format() == b.Format())) return false;
  return !a.Format().palettized || !options.remapPalette;
}

// The row kernel of one copy, chosen once: same layout, palette lookup, or general conversion.
class RowCopier {
 public:
  RowCopier(const PixelCodec& to, const PixelCodec& from, const CopyOptions& options)
      : to_(to),
        from_(from),
        plan_{to.BytesPerPixel(), from.BytesPerPixel(), options.sourceKey, from.ColorBits(),
              options.keyValue & from.ColorBits()},
        same_(SameLayout(to, from, options)),
        indexed_(!same_ && from.Format().palettized) {
    if (indexed_) {
      for (std::uint32_t i = 0; i < 256; ++i) table_[i] = to.Encode(from.Decode(i));
    }
  }
  bool Same() const { return same_; }
  const CopyPlan& Plan() const { return plan_; }
  void Copy(std::uint8_t* out, const RowMapping& map, int count) {
    if (same_) {
      CopyRowSame(plan_, out, map, count);
    } else if (indexed_) {
      CopyRowIndexed(plan_, table_, out, map, count);
    } else {
      CopyRowConverted(plan_, to_, from_, cache_, out, map, count);
    }
  }

 private:
  const PixelCodec& to_;
  const PixelCodec& from_;
  CopyPlan plan_;
  bool same_;
  bool indexed_;
  std::array<std::uint32_t, 256> table_;  // filled only for palettized sources
  ConvertCache cache_;
};

}  // namespace

win::RECT Intersect(const win::RECT& a, const win::RECT& b) {
  win::RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
  if (IsEmpty(r)) return {};
  return r;
}

bool WithinLimits(const win::RECT& r) {
  const auto inside = [](win::LONG v) { return v >= -kCoordinateLimit && v <= kCoordinateLimit; };
  return inside(r.left) && inside(r.top) && inside(r.right) && inside(r.bottom);
}

bool IsEmpty(const win::RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

win::RECT Bounds(const PixelBuffer& buffer) { return {0, 0, buffer.width, buffer.height}; }

win::RECT CopyPixels(const PixelBuffer& target, const PixelCodec& targetCodec, const win::RECT& to,
                     const win::RECT& clip, PixelSource source, const win::RECT& from,
                     const CopyOptions& options) {
  if (!WithinLimits(to) || !WithinLimits(from)) return {};
  const win::RECT visible = Intersect(to, clip);
  if (IsEmpty(visible) || IsEmpty(from) || IsEmpty(to)) return {};
  RowCopier copier(targetCodec, source.codec, options);
  const int targetBytes = copier.Plan().targetBytes, sourceBytes = copier.Plan().sourceBytes;
  const int count = visible.Width();
  const bool rawRows = copier.Same() && !options.sourceKey && from.Width() == to.Width();
  // A copy within one buffer downwards walks the rows bottom-up so no row is read after it was written.
  const bool upwards = source.buffer.bits == target.bits && to.top > from.top;
  for (int i = 0; i < visible.Height(); ++i) {
    const int y = upwards ? visible.bottom - 1 - i : visible.top + i;
    const std::int64_t sy = from.top + (std::int64_t{y - to.top} * from.Height()) / to.Height();
    const std::uint8_t* sourceRow = source.buffer.bits + sy * source.buffer.pitch;
    std::uint8_t* out = target.bits + std::int64_t{y} * target.pitch + std::int64_t{visible.left} * targetBytes;
    const std::int64_t skipped = std::int64_t{visible.left - to.left} * from.Width();
    const std::int64_t firstX = from.left + skipped / to.Width();
    if (rawRows) {
      std::memmove(out, sourceRow + firstX * sourceBytes, static_cast<std::size_t>(count) * sourceBytes);
    } else {
      const RowMapping map{sourceRow, firstX, skipped % to.Width(), from.Width() / to.Width(), from.Width() % to.Width(),
                           to.Width()};
      copier.Copy(out, map, count);
    }
  }
  return visible;
}

void FillPixels(const PixelBuffer& target, const win::RECT& rect, std::uint32_t raw) {
  const win::RECT r = Intersect(rect, Bounds(target));
  if (IsEmpty(r)) return;
  const int bytes = std::clamp((target.format.bitCount + 7) / 8, 1, 4);
  const std::size_t rowBytes = static_cast<std::size_t>(r.Width()) * bytes;
  std::uint8_t* first = target.bits + std::int64_t{r.top} * target.pitch + std::int64_t{r.left} * bytes;
  // The first row pixel by pixel, every other row a copy of it.
  std::uint8_t* out = first;
  for (int x = r.left; x < r.right; ++x, out += bytes) PixelCodec::Store(out, bytes, raw);
  for (int y = r.top + 1; y < r.bottom; ++y) {
    std::memcpy(target.bits + std::int64_t{y} * target.pitch + std::int64_t{r.left} * bytes, first, rowBytes);
  }
}

}  // namespace gdi
