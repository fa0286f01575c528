// Which row loops a copy may use: a device-independent option, so that tests can run the per-pixel
// reference and every vector path side by side on the same pixels.
#pragma once

namespace gdi {

// kBest: the widest vector kernels the processor runs. kSse2 and kAvx2 ask for one instruction set
// (kAvx2 falls back to the best there is where the processor lacks it). kPerPixel: only the
// per-pixel loops that every vector kernel is tested against. All give the same pixels.
enum class RowKernels { kBest, kPerPixel, kSse2, kAvx2 };

}  // namespace gdi
