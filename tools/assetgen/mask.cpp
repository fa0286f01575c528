// The shaper's mask: 596 x 692, 4 bits per pixel, black outside the frame's outline, white inside.
#include "tools/assetgen/assets.h"
#include "tools/assetgen/encode.h"
#include "tools/assetgen/frame_shape.h"

namespace assetgen {

Bytes MakeMaskBmp() { return EncodeBmp4Mask(kFrameWidth, kFrameHeight, MaskInside); }

}  // namespace assetgen
