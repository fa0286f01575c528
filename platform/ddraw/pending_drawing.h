// Drawing that a 3D device still owes a surface: the device records its draws and fills the
// pixels in later, all at once. Anything that reads or writes a surface's pixels has the owed
// drawing finished first, so that the order of draws, locks and blits stays the order of calls.
#pragma once

namespace ddraw {

class PendingDrawing {
 public:
  // Fills in everything recorded so far; called with the surface's hook already taken off.
  virtual void FinishPendingDrawing() = 0;

 protected:
  ~PendingDrawing() = default;
};

}  // namespace ddraw
