// Filling a new surface from an image: bitmaps through a temporary surface (colour-key
// transparency turned into alpha), TGA pixels with their own alpha.
#pragma once

#include "platform/ddraw/ddraw.h"
#include "platform/gdi/bitmap.h"
#include "wdx/common/image_sources.h"
#include "wdx/types.h"

namespace wdx {

bool CopyBitmapToSurface(bool asTexture, ddraw::IDirectDraw7* ddraw, ddraw::IDirectDrawSurface7* target,
                         Td3dTextr flags, const gdi::Bitmap& bitmap);
bool CopyTargaToSurface(ddraw::IDirectDraw7* ddraw, ddraw::IDirectDrawSurface7* target, const TTargaImage& image,
                        Td3dTextr flags);

}  // namespace wdx
