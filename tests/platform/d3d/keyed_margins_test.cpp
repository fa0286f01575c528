// The clear margins of keyed sprites: the row-range table against a plain scan of the flags, and
// the narrowing of spans against the key of every pixel it drops.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/d3d/keyed_margins.h"
#include "platform/d3d/span_kernels.h"
#include "platform/d3d/unkeyed_columns.h"

namespace d3d::testing {
namespace {

// A keyed level: a cone over a trunk like a tree sprite, with holes, or sparse noise.
TextureLevel KeyedLevel(int width, int height, bool tree, std::mt19937& random) {
  TextureLevel level;
  level.width = width;
  level.height = height;
  level.keyed.assign(static_cast<std::size_t>(width * height) + 3, 1);
  std::uniform_int_distribution<int> die(0, 9);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float fx = (x - width / 2.0f) / (width / 2.0f), fy = static_cast<float>(y) / height;
      bool shown = tree ? (fy < 0.8f ? std::abs(fx) < fy * 0.9f : std::abs(fx) < 0.08f) && die(random) != 0
                        : die(random) == 0 && y % 5 != 0;
      if (shown) level.keyed[static_cast<std::size_t>(y * width + x)] = 0;
    }
  level.unkeyedColumns.Build(level.keyed.data(), width, height);
  return level;
}

ColumnRange ScanRows(const TextureLevel& level, long long from, long long to) {
  int first = level.width, last = -1;
  for (long long r = from; r <= to; ++r) {
    int row = static_cast<int>(((r % level.height) + level.height) % level.height);
    for (int x = 0; x < level.width; ++x)
      if (!level.keyed[static_cast<std::size_t>(row * level.width + x)]) first = std::min(first, x), last = std::max(last, x);
  }
  if (first > last) return {};
  return {static_cast<std::int16_t>(first), static_cast<std::int16_t>(last)};
}

TEST(UnkeyedColumns, RunsOfRowsGiveTheUnionOfTheirRows) {
  std::mt19937 random(3);
  for (bool tree : {true, false})
    for (auto [width, height] : {std::pair{16, 16}, {32, 8}, {8, 64}, {64, 5}}) {
      TextureLevel level = KeyedLevel(width, height, tree, random);
      for (long long from = -2 * height; from < 2 * height; ++from)
        for (long long to = from; to < from + height + 3; ++to) {
          ColumnRange got = level.unkeyedColumns.Rows(from, to), want = ScanRows(level, from, to);
          ASSERT_EQ(got.Empty(), want.Empty()) << width << "x" << height << " rows " << from << ".." << to;
          if (!want.Empty()) {
            ASSERT_EQ(got.first, want.first) << width << "x" << height << " rows " << from << ".." << to;
            ASSERT_EQ(got.last, want.last) << width << "x" << height << " rows " << from << ".." << to;
          }
        }
    }
}

// A span's keys as the key test finds them, pixel by pixel.
std::vector<std::uint8_t> KeysOf(const TextureLevel& level, const TriangleSetup& t, const SpanPosition& s) {
  const SpanKernels& k = KernelsFor(SimdLevel::kScalar);
  const AttributePlane &pu = t.planes[kAttrUOverW], &pv = t.planes[kAttrVOverW], &pw = t.planes[kAttrRhw];
  const float plane[6] = {pu.At(s.relX, s.relY), pu.dx, pv.At(s.relX, s.relY), pv.dx, pw.At(s.relX, s.relY), pw.dx};
  alignas(32) float u[kSpanMax], v[kSpanMax];
  alignas(32) std::uint8_t keys[kSpanMax];
  k.perspective(plane, s.count, u, v);
  k.nearestKeysWrap(level.keyed.data(), level.width, level.height, u, v, s.count, keys);
  return {keys, keys + s.count};
}

// Random perspective spans over the sprites, magnified and minified, across seams and behind
// the texture's edges: every pixel the narrowing drops lies on a keyed texel, and a span it
// finds all keyed is all keyed. The narrowing must also find work to drop, or it is useless.
TEST(KeyedMargins, NarrowingDropsOnlyKeyedPixels) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0, 1), spread(-1, 1);
  int narrowed = 0, allKeyed = 0;
  for (bool tree : {true, false})
    for (auto [width, height] : {std::pair{64, 128}, {256, 256}, {32, 32}}) {
      TextureLevel level = KeyedLevel(width, height, tree, random);
      for (int trial = 0; trial < 3000; ++trial) {
        TriangleSetup t;
        const float rhw = 0.2f + 2 * unit(random), slope = 0.004f * spread(random);
        const float scale = trial % 3 == 0 ? 0.2f : 0.02f;  // texels per pixel: many or few
        t.planes[kAttrRhw] = {rhw, slope, 0};
        t.planes[kAttrUOverW] = {rhw * (1.5f * spread(random)), scale * rhw * spread(random), 0};
        t.planes[kAttrVOverW] = {rhw * (1.5f * spread(random)), scale * rhw * spread(random) * 0.3f, 0};
        SpanPosition whole;
        // Half of the spans full length: short ones may well be left to the exact key test.
        whole.count = trial % 2 == 0 ? kSpanMax : 1 + static_cast<int>(unit(random) * (kSpanMax - 1));
        const std::vector<std::uint8_t> keys = KeysOf(level, t, whole);
        SpanPosition s = whole;
        MarginResult result = NarrowToUnkeyedColumns(level, t, s);
        if (result == MarginResult::kAllKeyed) {
          ++allKeyed;
          ASSERT_TRUE(std::all_of(keys.begin(), keys.end(), [](std::uint8_t k) { return k == 1; })) << "trial " << trial;
          continue;
        }
        ASSERT_GE(s.x, 0);
        ASSERT_LE(s.x + s.count, whole.count);
        ASSERT_EQ(s.relX, static_cast<float>(s.x));
        narrowed += s.count < whole.count;
        for (int i = 0; i < whole.count; ++i) {
          if (i >= s.x && i < s.x + s.count) continue;
          ASSERT_EQ(keys[static_cast<std::size_t>(i)], 1) << "trial " << trial << " pixel " << i;
        }
      }
    }
  EXPECT_GT(narrowed, 500);
  EXPECT_GT(allKeyed, 500);
}

// Many rows of a triangle narrowed at once, more than one block of them, long and short, some all
// keyed: each row left is narrowed as it is on its own, the rows found all keyed are dropped,
// and the others keep their order.
TEST(KeyedMargins, RowsNarrowedTogetherGiveEachRowsOwnResult) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(0, 1), spread(-1, 1);
  TextureLevel level = KeyedLevel(64, 128, true, random);
  int dropped = 0, narrowed = 0;
  for (int trial = 0; trial < 200; ++trial) {
    TriangleSetup t;
    const float rhw = 0.3f + unit(random);
    t.planes[kAttrRhw] = {rhw, 0.003f * spread(random), 0.003f * spread(random)};
    t.planes[kAttrUOverW] = {rhw * spread(random), 0.03f * rhw * spread(random), 0.01f * rhw * spread(random)};
    t.planes[kAttrVOverW] = {rhw * spread(random), 0.01f * rhw * spread(random), 0.03f * rhw * spread(random)};
    std::vector<SpanPosition> rows(1 + static_cast<std::size_t>(unit(random) * 70));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      rows[r].y = static_cast<int>(r);
      rows[r].x = static_cast<int>(unit(random) * 20);
      rows[r].count = r % 3 == 0 ? 1 + static_cast<int>(unit(random) * 39) : 40 + static_cast<int>(unit(random) * 200);
      rows[r].relX = static_cast<float>(rows[r].x);
      rows[r].relY = static_cast<float>(r);
    }
    std::vector<SpanPosition> want;
    for (SpanPosition row : rows)
      if (NarrowToUnkeyedColumns(level, t, row) == MarginResult::kNarrowed) want.push_back(row);
    std::vector<SpanPosition> got = rows;
    got.resize(static_cast<std::size_t>(NarrowRowsToUnkeyedColumns(level, t, got.data(), static_cast<int>(got.size()))));
    ASSERT_EQ(got.size(), want.size()) << "trial " << trial;
    for (std::size_t r = 0; r < got.size(); ++r) {
      ASSERT_EQ(got[r].y, want[r].y) << "trial " << trial;
      ASSERT_EQ(got[r].x, want[r].x) << "trial " << trial << " row " << want[r].y;
      ASSERT_EQ(got[r].count, want[r].count) << "trial " << trial << " row " << want[r].y;
      ASSERT_EQ(got[r].relX, want[r].relX) << "trial " << trial << " row " << want[r].y;
    }
    dropped += static_cast<int>(rows.size() - got.size());
    for (std::size_t r = 0; r < got.size(); ++r) narrowed += got[r].count < rows[static_cast<std::size_t>(got[r].y)].count;
  }
  EXPECT_GT(dropped, 100);
  EXPECT_GT(narrowed, 100);
}

}  // namespace
}  // namespace d3d::testing
