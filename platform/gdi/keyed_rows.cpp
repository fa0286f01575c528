// Choice of the keyed row kernels by instruction set and pixel width (see keyed_rows.h).
#include "platform/gdi/keyed_rows.h"

namespace gdi {

namespace {

bool MaskFitsPixel(int bytesPerPixel, std::uint32_t keyMask) {
  return bytesPerPixel >= 4 || (keyMask >> (8 * bytesPerPixel)) == 0;
}

}  // namespace

KeyedRowKernel FindKeyedRowKernel(RowKernels kernels, int bytesPerPixel, std::uint32_t keyMask) {
  if (kernels == RowKernels::kPerPixel || !MaskFitsPixel(bytesPerPixel, keyMask)) return nullptr;
  if (kernels != RowKernels::kSse2 && __builtin_cpu_supports("avx2")) return keyed_rows_avx2::KernelFor(bytesPerPixel);
  return keyed_rows_sse2::KernelFor(bytesPerPixel);
}

}  // namespace gdi
