// The demo's embedded assets as a resource table: the buttons and scene textures as "IMAGE", the
// frame, sprites, font strip and shape mask as RT_BITMAP, the scene, the songs and the NFO as
// "BINARY". Names are matched without regard to case.
#pragma once

#include "platform/win/resources.h"

namespace demo {

const win::ResourceTable& AssetResources();

}  // namespace demo
