// The span kernels built for the scalar path (compile options in CMakeLists.txt).
#include "platform/d3d/span_kernels.h"

#include "platform/d3d/span_flags.h"

#include <bit>
#include <cstring>

#define ZZ_SCALAR_KERNELS
namespace d3d::kernels_scalar {
#include "platform/d3d/span_kernels_body.inc"
}  // namespace d3d::kernels_scalar
#undef ZZ_SCALAR_KERNELS

namespace d3d {
extern const SpanKernels& kScalarKernels;
const SpanKernels& kScalarKernels = kernels_scalar::kKernels;
}  // namespace d3d
