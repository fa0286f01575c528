// The span kernels built for the avx512 path (compile options in CMakeLists.txt).
#include "platform/d3d/span_kernels.h"

#include "platform/d3d/span_flags.h"

#include <immintrin.h>

#include <bit>
#include <cstring>

namespace d3d::kernels_avx512 {
#include "platform/d3d/span_kernels_body.inc"
}  // namespace d3d::kernels_avx512

namespace d3d {
extern const SpanKernels& kAvx512Kernels;
const SpanKernels& kAvx512Kernels = kernels_avx512::kKernels;
}  // namespace d3d
