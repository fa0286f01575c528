// Choice of the span kernels by instruction set (see span_kernels.h).
#include "platform/d3d/span_kernels.h"

namespace d3d {

extern const SpanKernels& kScalarKernels;
extern const SpanKernels& kSse2Kernels;
extern const SpanKernels& kAvx2Kernels;

SimdLevel BestSimdLevel() { return __builtin_cpu_supports("avx2") ? SimdLevel::kAvx2 : SimdLevel::kSse2; }

SimdLevel ResolveSimdLevel(SimdLevel wanted) {
  SimdLevel best = BestSimdLevel();
  if (wanted == SimdLevel::kBest || (wanted == SimdLevel::kAvx2 && best != SimdLevel::kAvx2)) return best;
  return wanted;
}

const SpanKernels& KernelsFor(SimdLevel level) {
  switch (ResolveSimdLevel(level)) {
    case SimdLevel::kScalar: return kScalarKernels;
    case SimdLevel::kAvx2: return kAvx2Kernels;
    default: return kSse2Kernels;
  }
}

}  // namespace d3d
