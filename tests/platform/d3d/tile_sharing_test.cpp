// Sharing the rows of a tile among the render threads: whatever thread draws which rows from
// which item on, every row must see each of its tile's items exactly once and in their order.
#include "platform/d3d/tile_sharing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <thread>
#include <vector>

namespace d3d {
namespace {

// Rows that record which items were drawn on them, and by which thread.
struct RowLog {
  struct Entry {
    std::size_t item;
    int thread;
  };
  explicit RowLog(int rows) : rows(static_cast<std::size_t>(rows)) {}
  std::vector<std::vector<Entry>> rows;
};

// Draws the items of `part` from its first on, each over the rows the owner still has, as the
// device's tile loop does; `beforeItem(i)` runs before item i is drawn.
template <class BeforeItem>
void DrawItems(SharedTilePart& shared, TilePart part, std::size_t items, int thread, RowLog& log, BeforeItem beforeItem) {
  shared.Begin(part);
  for (std::size_t i = part.firstItem; i < items; ++i) {
    shared.OfferAt(i, part);
    beforeItem(i);
    for (int y = part.y0; y < part.y1; ++y) log.rows[static_cast<std::size_t>(y)].push_back({i, thread});
  }
  shared.End();
}

std::vector<std::size_t> ItemsOf(const std::vector<RowLog::Entry>& row) {
  std::vector<std::size_t> items;
  for (const RowLog::Entry& e : row) items.push_back(e.item);
  return items;
}

std::vector<std::size_t> Sequence(std::size_t n) {
  std::vector<std::size_t> items(n);
  std::iota(items.begin(), items.end(), 0);
  return items;
}

// The owner is held inside item 3 until the other thread has asked: it hands over the lower
// half of its rows from item 4 on and finishes the upper half itself.
TEST(TileSharing, AnAskGetsTheLowerRowsFromTheNextItemOn) {
  constexpr std::size_t kItems = 10;
  RowLog log(64);
  SharedTilePart owner, helper;
  std::atomic<bool> held{false}, asked{false};
  TilePart received;
  std::thread other([&] {
    while (!held) std::this_thread::yield();
    const bool askedInTime = owner.TryAsk();
    EXPECT_TRUE(askedInTime);
    asked = true;
    if (!askedInTime) return;
    received = owner.Receive();
    DrawItems(helper, received, kItems, 1, log, [](std::size_t) {});
  });
  DrawItems(owner, TilePart{7, 0, 64, 0}, kItems, 0, log, [&](std::size_t i) {
    if (i != 3) return;
    held = true;
    while (!asked) std::this_thread::yield();
  });
  other.join();

  EXPECT_EQ(received.tile, 7);
  EXPECT_EQ(received.y0, 32);
  EXPECT_EQ(received.y1, 64);
  EXPECT_EQ(received.firstItem, 4u);
  for (int y = 0; y < 64; ++y) {
    const auto& row = log.rows[static_cast<std::size_t>(y)];
    ASSERT_EQ(ItemsOf(row), Sequence(kItems)) << "row " << y;
    for (const RowLog::Entry& e : row)
      EXPECT_EQ(e.thread, (y >= 32 && e.item >= 4) ? 1 : 0) << "row " << y << ", item " << e.item;
  }
}

// Too few rows to halve, or an ask that comes while the last item is drawn: the asker receives
// nothing, and the owner's End waits until it has read that.
TEST(TileSharing, NothingIsGivenWhenTooLittleIsLeft) {
  constexpr std::size_t kItems = 5;
  struct Case {
    const char* name;
    int rows;
    std::size_t askedDuring;  // the item the owner is held in until the ask
  };
  for (const Case& c : {Case{"rows below two halves", 2 * kMinSharedRows - 1, 1}, Case{"during the last item", 64, kItems - 1}}) {
    RowLog log(64);
    SharedTilePart owner;
    std::atomic<bool> held{false}, asked{false};
    TilePart received{0, -1, -1, 0};
    std::thread other([&] {
      while (!held) std::this_thread::yield();
      const bool askedInTime = owner.TryAsk();
      EXPECT_TRUE(askedInTime);
      asked = true;
      if (askedInTime) received = owner.Receive();
    });
    DrawItems(owner, TilePart{0, 0, c.rows, 0}, kItems, 0, log, [&](std::size_t i) {
      if (i != c.askedDuring) return;
      held = true;
      while (!asked) std::this_thread::yield();
    });
    other.join();
    EXPECT_EQ(received.Rows(), 0) << c.name;
    for (int y = 0; y < c.rows; ++y) EXPECT_EQ(ItemsOf(log.rows[static_cast<std::size_t>(y)]), Sequence(kItems)) << c.name;
  }
}

TEST(TileSharing, APartNotBeingDrawnCannotBeAskedFor) {
  SharedTilePart part;
  EXPECT_FALSE(part.TryAsk());
  RowLog log(64);
  DrawItems(part, TilePart{0, 0, 64, 0}, 3, 0, log, [](std::size_t) {});
  EXPECT_FALSE(part.TryAsk());
  EXPECT_EQ(part.RowsLeft(), 0);
}

// Threads take whole tiles of very different costs, then share the others' parts, as a frame's
// render threads do; every row must still see every item of its tile once, in order.
TEST(TileSharing, ThreadsSharingTilesDrawEveryRowsItemsOnceInOrder) {
  struct Tile {
    int y0, y1;
    std::size_t items;
  };
  const std::vector<Tile> tiles{{0, 64, 400}, {64, 128, 3}, {128, 192, 0}, {192, 256, 900}, {256, 300, 250}};
  for (int threads : {2, 3, 4}) {
    for (int round = 0; round < 20; ++round) {
      RowLog log(300);
      std::vector<SharedTilePart> shared(static_cast<std::size_t>(threads));
      std::atomic<std::size_t> next{0};
      std::atomic<int> sharedParts{0};
      auto drawPart = [&](int thread, const TilePart& part) {
        DrawItems(shared[static_cast<std::size_t>(thread)], part, tiles[static_cast<std::size_t>(part.tile)].items, thread, log,
                  [](std::size_t i) {
                    // Items of uneven cost, so that the threads meet at every stage of a part.
                    const auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(200 * (i % 7));
                    while (std::chrono::steady_clock::now() < until) {
                    }
                  });
      };
      std::vector<std::thread> pool;
      for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
          for (std::size_t i = next++; i < tiles.size(); i = next++)
            drawPart(t, TilePart{static_cast<int>(i), tiles[i].y0, tiles[i].y1, 0});
          ShareOthersParts(std::span<SharedTilePart>(shared), t, [&](const TilePart& part) {
            ++sharedParts;
            drawPart(t, part);
          });
        });
      }
      for (std::thread& t : pool) t.join();
      for (const Tile& tile : tiles) {
        for (int y = tile.y0; y < tile.y1; ++y)
          ASSERT_EQ(ItemsOf(log.rows[static_cast<std::size_t>(y)]), Sequence(tile.items))
              << threads << " threads, round " << round << ", row " << y << " (" << sharedParts << " parts shared)";
      }
    }
  }
}

}  // namespace
}  // namespace d3d
