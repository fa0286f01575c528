// Sharing a tile at the end of a frame. The threads take whole tiles while there are any; the
// last ones then finish far apart, since the tiles cost very different amounts and the cheapest
// still costs a fair share of a frame. So a thread out of tiles asks one that is still drawing for
// the lower half of the rows it has left: the owner, at the start of its next item, keeps the
// upper rows and hands over the lower ones from that item on. Every row still sees the tile's
// items in their order, the ones before the split drawn by the owner and the ones after by
// whoever has the row; a part handed over can itself be shared again.
#pragma once

#include <atomic>
#include <cstddef>
#include <span>

#include "platform/d3d/spin_wait.h"

namespace d3d {

// The rows y0 .. y1 - 1 of a tile, to be drawn from its item firstItem on: the items before it
// are drawn there already. Empty (y0 == y1) when an owner had nothing left to give.
struct TilePart {
  int tile = 0;
  int y0 = 0, y1 = 0;
  std::size_t firstItem = 0;

  int Rows() const { return y1 - y0; }
};

// A part is halved only while both halves keep this many rows: each triangle still to come that
// crosses the cut walks its edges once more, for the lower half.
constexpr int kMinSharedRows = 8;

// What one render thread is drawing, as the other threads see it. The owner calls Begin, then
// OfferAt before each item, then End; a thread out of work calls TryAsk on another's, and when
// that succeeds, Receive.
class alignas(64) SharedTilePart {
 public:
  // Starts drawing `part`; the rows it may give away are those of `part`.
  void Begin(const TilePart& part);
  // Before the part's item `item`: when another thread asked, gives it the lower half of the
  // rows left from `item` on (or nothing, when too few are left) and shrinks `part` to the rest.
  void OfferAt(std::size_t item, TilePart& part) {
    // Acquiring: the write of the part given comes after the last asker's read of the one before
    // (its release heads the sequence that the ask joined).
    if (state_.load(std::memory_order_acquire) == kAsked) Give(item, part);
  }
  // The part is drawn; an ask that came too late receives nothing. Waits until the thread given
  // a part has read it.
  void End();

  // The rows the owner has left to share, 0 when it draws nothing: a hint, read without a lock.
  int RowsLeft() const { return rows_.load(std::memory_order_relaxed); }
  // Asks for a share of the part being drawn; false when it is not being drawn or another
  // thread asked first.
  bool TryAsk();
  // After a successful TryAsk: waits for the owner's answer and returns the part given.
  TilePart Receive();

 private:
  enum State : int { kIdle, kDrawing, kAsked, kGiven };
  void Give(std::size_t item, TilePart& part);

  std::atomic<int> state_{kIdle};
  std::atomic<int> rows_{0};
  int tile_ = 0;
  TilePart given_;  // written by the owner before kGiven, read by the asker after it
};

// Run by a thread out of tiles, `thread` of the ones that own `shared`: takes a share of the part
// with the most rows left, draws it with drawPart(part) (which shares it in turn), and again,
// until no thread has enough rows left to share.
template <class DrawPart>
void ShareOthersParts(std::span<SharedTilePart> shared, int thread, DrawPart drawPart) {
  for (;;) {
    SharedTilePart* busiest = nullptr;
    int most = 2 * kMinSharedRows - 1;
    for (std::size_t t = 0; t < shared.size(); ++t) {
      const int rows = shared[t].RowsLeft();
      if (static_cast<int>(t) != thread && rows > most) {
        most = rows;
        busiest = &shared[t];
      }
    }
    if (!busiest) return;
    if (!busiest->TryAsk()) {
      Relax();
      continue;
    }
    if (const TilePart part = busiest->Receive(); part.Rows() > 0) drawPart(part);
  }
}

}  // namespace d3d
