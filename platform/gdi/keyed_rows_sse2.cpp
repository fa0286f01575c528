// The keyed row kernels built for SSE2, the baseline of x86-64 (see keyed_rows.h).
#include <emmintrin.h>

#include <cstring>
#include <type_traits>

#include "platform/gdi/keyed_rows.h"

namespace gdi::keyed_rows_sse2 {
namespace {
#include "platform/gdi/keyed_rows_body.inc"
}  // namespace

KeyedRowKernel KernelFor(int bytesPerPixel) { return KernelOf<Vector128>(bytesPerPixel); }

}  // namespace gdi::keyed_rows_sse2
