// The span kernels built for the avx2 path (compile options in CMakeLists.txt).
#include "platform/d3d/span_kernels.h"

#include "platform/d3d/span_flags.h"

#include <immintrin.h>

#include <bit>
#include <cstring>

namespace d3d::kernels_avx2 {
#include "platform/d3d/span_kernels_body.inc"
}  // namespace d3d::kernels_avx2

namespace d3d {
extern const SpanKernels& kAvx2Kernels;
const SpanKernels& kAvx2Kernels = kernels_avx2::kKernels;
}  // namespace d3d
