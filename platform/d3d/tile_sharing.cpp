// The hand-over of a tile's lower rows (see tile_sharing.h). The state moves
//   idle -> drawing (Begin) -> asked (TryAsk) -> given (OfferAt or End) -> drawing (Receive)
// and drawing -> idle (End): only the owner leaves `asked`, only the asker leaves `given`, so
// `given_` is never written while an asker may still read it.
#include "platform/d3d/tile_sharing.h"

#include "platform/d3d/spin_wait.h"

namespace d3d {
namespace {

// Polls until `done`, yielding now and then: the thread waited for may have lost its processor.
template <typename Done>
void WaitFor(Done done) {
  while (!SpinUntil(done)) {
  }
}

}  // namespace

void SharedTilePart::Begin(const TilePart& part) {
  tile_ = part.tile;
  rows_.store(part.Rows(), std::memory_order_relaxed);
  state_.store(kDrawing, std::memory_order_release);
}

void SharedTilePart::Give(std::size_t item, TilePart& part) {
  const int rows = part.Rows();
  if (rows < 2 * kMinSharedRows) {
    given_ = {tile_, part.y1, part.y1, item};
  } else {
    const int cut = part.y0 + rows / 2;
    given_ = {tile_, cut, part.y1, item};
    part.y1 = cut;
  }
  rows_.store(part.Rows(), std::memory_order_relaxed);
  state_.store(kGiven, std::memory_order_release);
}

void SharedTilePart::End() {
  rows_.store(0, std::memory_order_relaxed);
  for (;;) {
    int state = state_.load(std::memory_order_acquire);
    if (state == kDrawing && state_.compare_exchange_strong(state, kIdle, std::memory_order_acq_rel)) return;
    if (state == kAsked) {
      // Past the last item there is nothing left to give.
      given_ = {tile_, 0, 0, 0};
      state_.store(kGiven, std::memory_order_release);
      continue;
    }
    if (state == kGiven) WaitFor([this] { return state_.load(std::memory_order_acquire) != kGiven; });
  }
}

bool SharedTilePart::TryAsk() {
  int drawing = kDrawing;
  return state_.compare_exchange_strong(drawing, kAsked, std::memory_order_acq_rel);
}

TilePart SharedTilePart::Receive() {
  WaitFor([this] { return state_.load(std::memory_order_acquire) == kGiven; });
  const TilePart part = given_;
  // The owner may be asked again, for the rows it kept.
  state_.store(kDrawing, std::memory_order_release);
  return part;
}

}  // namespace d3d
