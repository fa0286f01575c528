// Which instruction set the device's pixel kernels use: a device option, so that tests can run
// the scalar reference and every fast path side by side.
#pragma once

namespace d3d {

enum class SimdLevel { kBest, kScalar, kSse2, kAvx2, kAvx512 };

}  // namespace d3d
