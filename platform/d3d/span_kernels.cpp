// Choice of the span kernels by instruction set (see span_kernels.h).
#include "platform/d3d/span_kernels.h"

namespace d3d {

extern const SpanKernels& kScalarKernels;
extern const SpanKernels& kSse2Kernels;
extern const SpanKernels& kAvx2Kernels;
extern const SpanKernels& kAvx512Kernels;

namespace {

// The levels in the order of their width: a wider one runs every narrower one.
int Width(SimdLevel level) { return static_cast<int>(level); }

}  // namespace

SimdLevel BestSimdLevel() {
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx2"))
    return SimdLevel::kAvx512;
  return __builtin_cpu_supports("avx2") ? SimdLevel::kAvx2 : SimdLevel::kSse2;
}

SimdLevel ResolveSimdLevel(SimdLevel wanted) {
  SimdLevel best = BestSimdLevel();
  if (wanted == SimdLevel::kBest || Width(wanted) > Width(best)) return best;
  return wanted;
}

const SpanKernels& KernelsFor(SimdLevel level) {
  switch (ResolveSimdLevel(level)) {
    case SimdLevel::kScalar: return kScalarKernels;
    case SimdLevel::kAvx2: return kAvx2Kernels;
    case SimdLevel::kAvx512: return kAvx512Kernels;
    default: return kSse2Kernels;
  }
}

}  // namespace d3d
