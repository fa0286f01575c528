// The span kernels built for the sse2 path (compile options in CMakeLists.txt).
#include "platform/d3d/span_kernels.h"

#include "platform/d3d/span_flags.h"

#include <bit>
#include <cstring>

namespace d3d::kernels_sse2 {
#include "platform/d3d/span_kernels_body.inc"
}  // namespace d3d::kernels_sse2

namespace d3d {
extern const SpanKernels& kSse2Kernels;
const SpanKernels& kSse2Kernels = kernels_sse2::kKernels;
}  // namespace d3d
