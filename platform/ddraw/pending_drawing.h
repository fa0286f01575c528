// Drawing that a 3D device still owes a surface: the device records its draws and fills the
// pixels in later, all at once. Anything that reads or writes a surface's pixels has the owed
// drawing finished first, so that the order of draws, locks and blits stays the order of calls.
// A copy onto such a surface may instead join the recording, in its turn after the draws: its
// source then keeps its pixels as they are until the recording is filled in.
#pragma once

#include "platform/gdi/blit.h"
#include "platform/gdi/pixel_codec.h"

namespace ddraw {

class Surface;

// An unstretched copy of `from` (inside the source) onto `to` in the target (of the same size, and
// possibly reaching past the target's edges, which cut it); neither surface is palettized. The
// codecs belong to the surfaces and live as long as they do.
struct OwedCopy {
  Surface& source;
  const gdi::PixelBuffer& sourcePixels;
  const gdi::PixelCodec& sourceCodec;
  const gdi::PixelCodec& targetCodec;
  win::RECT to, from;
  gdi::CopyOptions options;
};

// An unstretched copy (`to` and `from` of one size) out of a surface owed drawing onto an outside
// buffer, such as the screen's pixels: gdi::CopyPixels(target, targetCodec, to, clip, source,
// from, options).
struct CopyOut {
  const gdi::PixelBuffer& target;
  const gdi::PixelCodec& targetCodec;
  const gdi::PixelBuffer& sourcePixels;
  const gdi::PixelCodec& sourceCodec;
  win::RECT to, clip, from;
  gdi::CopyOptions options;
};

class PendingDrawing {
 public:
  // Fills in everything recorded so far, for surface `wanted` whose pixels are wanted; called
  // with that surface's hook already taken off.
  virtual void FinishPendingDrawing(const Surface& wanted) = 0;
  // The same for a `wanted` that is then copied out: the owner may make the copy part by part as
  // it fills the pixels in. True when it made the copy, with the rectangle written in `written`;
  // false when the caller is to make it.
  virtual bool FinishPendingDrawingInto(const Surface& wanted, const CopyOut& /*copy*/, win::RECT& /*written*/) {
    FinishPendingDrawing(wanted);
    return false;
  }
  // Whether the copy joined the recording; if not, the drawing is finished and the copy made at once.
  virtual bool TakeCopy(const OwedCopy& copy) = 0;

 protected:
  ~PendingDrawing() = default;
};

}  // namespace ddraw
