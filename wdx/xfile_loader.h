// Reading an X file into a tree of TCD3DFileObject nodes: frames with their transforms, meshes with
// their faces, normals, texture coordinates and materials; textures are registered with the host.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/win/com.h"
#include "wdx/xfile_node.h"

namespace wdx {

class TWDirectX;

struct XFileLoadOptions {
  TWDirectX* host = nullptr;       // logs, texture registry; none: a bare tree
  bool autoLoadResources = true;  // create a texture surface for every texture name met
  std::function<void(const std::string&)> onTextureFilename;
};

// Loads the file `name`, or the program resource of type "XFILE" named like it without its
// extension. E_FAIL when the reader cannot be set up or the source cannot be opened; a file
// damaged further in leaves root empty and still gives S_OK.
win::HRESULT LoadXFile(const std::string& name, bool fromResource, const XFileLoadOptions& options,
                       std::unique_ptr<TCD3DFileObject>& root);

}  // namespace wdx
