// The render benchmark's scene drawn by OSMesa's fixed-function GL, for comparison only. The
// device's row-vector matrices are loaded as they are (GL reads them column by column, which is
// the same transform); the projection is adjusted from the device's 0..1 depth to GL's -1..1.
// Conventions that differ and do not change the work: GL's framebuffer rows run bottom-up, its
// fog distance is taken from the eye-space z of a right-handed view, and lights have no range.
#pragma once

#include <memory>

#include "render_scene.h"

namespace bench {

class OsMesaFrame {
 public:
  explicit OsMesaFrame(RenderScene scene);
  ~OsMesaFrame();
  void Render();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
  RenderScene scene_;
};

}  // namespace bench
