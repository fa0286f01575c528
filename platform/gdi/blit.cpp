// The copy and fill engine. Row kernels are chosen once per call (raw copy, vector keyed copy,
// keyed copy per pixel width, palette lookup, general conversion), so the inner loops test no
// format per pixel.
#include "platform/gdi/blit.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/gdi/keyed_rows.h"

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

// The source row of target row y, sampled as columns are (floor(d * from / to)); one to one
// without the division, which costs more than a narrow glyph row's copy.
std::int64_t SourceRowOf(int y, const win::RECT& to, const win::RECT& from) {
  const std::int64_t d = y - to.top;
  if (from.Height() == to.Height()) return from.top + d;
  return from.top + d * from.Height() / to.Height();
}

bool SameLayout(const PixelCodec& a, const PixelCodec& b, const CopyOptions& options) {
  if (!(a.Format() == b.Format())) return false;
  return !a.Format().palettized || !options.remapPalette;
}

// The row kernels of one copy, chosen once. Rows of one layout and one width are moved whole
// (unkeyed) or by a vector kernel (keyed); other rows go pixel by pixel: same layout, palette
// lookup, or general conversion.
class RowCopier {
 public:
  RowCopier(const PixelCodec& to, const PixelCodec& from, const CopyOptions& options, bool unscaled)
      : to_(to),
        from_(from),
        plan_{to.BytesPerPixel(), from.BytesPerPixel(), options.sourceKey, from.ColorBits(),
              options.keyValue & from.ColorBits()},
        same_(SameLayout(to, from, options)),
        indexed_(!same_ && from.Format().palettized),
        rawRows_(same_ && unscaled && !plan_.keyed) {
    if (same_ && unscaled && plan_.keyed) {
      keyedRows_ = FindKeyedRowKernel(options.kernels, plan_.sourceBytes, plan_.keyMask);
    }
    if (indexed_) {
      for (std::uint32_t i = 0; i < 256; ++i) table_[i] = to.Encode(from.Decode(i));
    }
  }
  const CopyPlan& Plan() const { return plan_; }
  // `in` is where the row's first visible pixel comes from (rows of one width only).
  bool CopyWhole(std::uint8_t* out, const std::uint8_t* in, int count) const {
    const std::size_t bytes = static_cast<std::size_t>(count) * plan_.sourceBytes;
    if (rawRows_) {
      std::memmove(out, in, bytes);
      return true;
    }
    // A keyed copy to the right within one row reads pixels it has just written, pixel by pixel;
    // blocks would read them before, so such rows keep the per-pixel loop.
    if (!keyedRows_ || WritesAhead(out, in, bytes)) return false;
    keyedRows_(out, in, count, plan_.keyMask, plan_.key);
    return true;
  }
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
  static bool WritesAhead(const std::uint8_t* out, const std::uint8_t* in, std::size_t bytes) {
    const auto write = reinterpret_cast<std::uintptr_t>(out), read = reinterpret_cast<std::uintptr_t>(in);
    return write > read && write - read < bytes;
  }

  const PixelCodec& to_;
  const PixelCodec& from_;
  CopyPlan plan_;
  bool same_;
  bool indexed_;
  bool rawRows_;
  KeyedRowKernel keyedRows_ = nullptr;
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
  RowCopier copier(targetCodec, source.codec, options, from.Width() == to.Width());
  const int targetBytes = copier.Plan().targetBytes, sourceBytes = copier.Plan().sourceBytes;
  const int count = visible.Width();
  // Every row starts at the same source column.
  const std::int64_t skipped = std::int64_t{visible.left - to.left} * from.Width();
  RowMapping map{nullptr, from.left + skipped / to.Width(), skipped % to.Width(), from.Width() / to.Width(),
                 from.Width() % to.Width(), to.Width()};
  // A copy within one buffer downwards walks the rows bottom-up so no row is read after it was written.
  const bool upwards = source.buffer.bits == target.bits && to.top > from.top;
  for (int i = 0; i < visible.Height(); ++i) {
    const int y = upwards ? visible.bottom - 1 - i : visible.top + i;
    map.sourceRow = source.buffer.bits + SourceRowOf(y, to, from) * source.buffer.pitch;
    std::uint8_t* out = target.bits + std::int64_t{y} * target.pitch + std::int64_t{visible.left} * targetBytes;
    if (!copier.CopyWhole(out, map.sourceRow + map.x * sourceBytes, count)) copier.Copy(out, map, count);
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
