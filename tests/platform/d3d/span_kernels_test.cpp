// The span kernels of every instruction set against the scalar ones, kernel by kernel, on random
// spans of every awkward length: equal results for the span's pixels, and nothing written past
// the end of a target row.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

#include "platform/d3d/span_flags.h"
#include "platform/d3d/span_kernels.h"
#include "platform/d3d/span_stages.h"
#include "platform/d3d/texel_pairs.h"

namespace d3d::testing {
namespace {

constexpr int kCounts[] = {1, 3, 7, 8, 9, 15, 16, 17, 31, 40, 63, 64};

// Span arrays as the stages hold them: kSpanMax long, filled with noise.
struct Spans {
  alignas(32) std::uint32_t a[kSpanMax], b[kSpanMax], out[kSpanMax];
  alignas(32) std::uint8_t keys[kSpanMax];
  alignas(32) float u[kSpanMax], v[kSpanMax];
};

class SpanKernelsTest : public ::testing::TestWithParam<SimdLevel> {
 protected:
  void SetUp() override {
    if (ResolveSimdLevel(GetParam()) != GetParam()) GTEST_SKIP() << "not on this processor";
  }
  const SpanKernels& fast() const { return KernelsFor(GetParam()); }
  const SpanKernels& scalar() const { return KernelsFor(SimdLevel::kScalar); }

  void Randomize(Spans& s) {
    std::uniform_int_distribution<std::uint32_t> word;
    std::uniform_real_distribution<float> coordinate(-3, 3);
    for (int i = 0; i < kSpanMax; ++i) {
      s.a[i] = word(random_), s.b[i] = word(random_), s.out[i] = 0;
      s.u[i] = coordinate(random_), s.v[i] = coordinate(random_);
    }
  }

  std::mt19937 random_{7};
};

template <typename T>
std::vector<T> Head(const T* values, int count) { return std::vector<T>(values, values + count); }

// A target row whose last word ends a page that is followed by an inaccessible one: a kernel that
// reads or writes past the row faults. (The kernels are built without the sanitizers.)
template <typename T>
class GuardedRow {
 public:
  explicit GuardedRow(const std::vector<T>& words) : size_(words.size()) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    base_ = static_cast<char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (base_ == MAP_FAILED) throw std::runtime_error("mmap failed");
    mprotect(base_ + page, page, PROT_NONE);
    words_ = reinterpret_cast<T*>(base_ + page) - size_;
    std::copy(words.begin(), words.end(), words_);
  }
  ~GuardedRow() { munmap(base_, 2 * static_cast<std::size_t>(sysconf(_SC_PAGESIZE))); }
  GuardedRow(const GuardedRow&) = delete;
  GuardedRow& operator=(const GuardedRow&) = delete;
  T* data() { return words_; }
  std::vector<T> Words() const { return std::vector<T>(words_, words_ + size_); }

 private:
  std::size_t size_;
  char* base_ = nullptr;
  T* words_ = nullptr;
};

TEST_P(SpanKernelsTest, ColourKernelsMatchTheScalarOnes) {
  for (int count : kCounts) {
    Spans x, y;
    Randomize(x);
    y = x;
    ColorRamp ramp{{200 << 16, 10 << 16, 255 << 16, 0}, {-3 << 16, 5 << 14, -(1 << 17), 9 << 13}};
    fast().ramp(ramp, count, x.out);
    scalar().ramp(ramp, count, y.out);
    EXPECT_EQ(Head(x.out, count), Head(y.out, count)) << "ramp " << count;
    fast().modulate(x.a, x.b, count, x.out);
    scalar().modulate(y.a, y.b, count, y.out);
    EXPECT_EQ(Head(x.out, count), Head(y.out, count)) << "modulate " << count;
    fast().modulateColorSelectAlpha(x.a, x.b, count, x.out);
    scalar().modulateColorSelectAlpha(y.a, y.b, count, y.out);
    EXPECT_EQ(Head(x.out, count), Head(y.out, count)) << "modulate, alpha selected " << count;
    fast().fog(1.2f, -0.05f, 0x405060, count, x.a);
    scalar().fog(1.2f, -0.05f, 0x405060, count, y.a);
    EXPECT_EQ(Head(x.a, count), Head(y.a, count)) << "fog " << count;
    fast().addSpecular(x.b, count, x.a);
    scalar().addSpecular(y.b, count, y.a);
    EXPECT_EQ(Head(x.a, count), Head(y.a, count)) << "specular " << count;
  }
}

TEST_P(SpanKernelsTest, DepthAndTextureKernelsMatchTheScalarOnes) {
  const int side = 16;
  std::vector<std::uint32_t> texels(side * side);
  std::vector<std::uint8_t> keyed(side * side + 3);
  std::uniform_int_distribution<std::uint32_t> word;
  for (std::uint32_t& t : texels) t = word(random_);
  for (std::size_t i = 0; i < texels.size(); ++i) keyed[i] = static_cast<std::uint8_t>(texels[i] & 1);
  for (int count : kCounts) {
    Spans x, y;
    Randomize(x);
    y = x;
    fast().depthValues(0.1f, 0.013f, 65535.0f, 0xFFFF, count, x.out);
    scalar().depthValues(0.1f, 0.013f, 65535.0f, 0xFFFF, count, y.out);
    EXPECT_EQ(Head(x.out, count), Head(y.out, count)) << "depth values " << count;
    const float plane[6] = {0.3f, 0.07f, -1.1f, 0.02f, 0.9f, -0.004f};
    fast().perspective(plane, count, x.u, x.v);
    scalar().perspective(plane, count, y.u, y.v);
    EXPECT_EQ(Head(x.u, count), Head(y.u, count)) << "perspective " << count;
    fast().bilinearWrap(texels.data(), side, side, x.u, x.v, nullptr, count, x.out);
    scalar().bilinearWrap(texels.data(), side, side, y.u, y.v, nullptr, count, y.out);
    EXPECT_EQ(Head(x.out, count), Head(y.out, count)) << "bilinear " << count;
    fast().nearestKeysWrap(keyed.data(), side, side, x.u, x.v, count, x.keys);
    scalar().nearestKeysWrap(keyed.data(), side, side, y.u, y.v, count, y.keys);
    EXPECT_EQ(Head(x.keys, count), Head(y.keys, count)) << "nearest keys " << count;
  }
}

// Rows of samples that cross the texture's seams: groups with and without a pixel on the last
// column or row (where the right-hand or lower neighbour wraps to the other side), on textures
// wider than high and higher than wide. Every level gives the scalar colours, and the key flag is
// the one of the texel the sample lies in, the texel a bilinear filter weights most.
TEST_P(SpanKernelsTest, SamplesAcrossTheSeamsMatchTheScalarOnesAndKeyTheNearestTexel) {
  struct Case {
    int width, height;
    float u0, du, v0, dv;
  };
  const Case cases[] = {
      {16, 16, 0.80f, 0.0070f, 0.30f, 0.0f},     // across the right seam, one row
      {32, 8, -0.20f, 0.0110f, 0.97f, -0.0013f},  // across both seams, sloping
      {8, 64, 1.70f, 0.0230f, -0.01f, 0.0031f},   // several periods across, wrapping below zero
      {64, 4, 0.999f, 0.0001f, 0.1f, 0.02f},      // every group near the right edge
  };
  std::uniform_int_distribution<std::uint32_t> word;
  for (const Case& c : cases) {
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(c.width * c.height));
    std::vector<std::uint8_t> keyed(texels.size() + 3);
    for (std::uint32_t& t : texels) t = word(random_);
    for (std::size_t i = 0; i < texels.size(); ++i) keyed[i] = static_cast<std::uint8_t>(texels[i] & 1);
    Spans x, y;
    for (int i = 0; i < kSpanMax; ++i) {
      x.u[i] = c.u0 + c.du * static_cast<float>(i);
      x.v[i] = c.v0 + c.dv * static_cast<float>(i);
    }
    y = x;
    fast().bilinearWrap(texels.data(), c.width, c.height, x.u, x.v, nullptr, kSpanMax, x.out);
    scalar().bilinearWrap(texels.data(), c.width, c.height, y.u, y.v, nullptr, kSpanMax, y.out);
    EXPECT_EQ(Head(x.out, kSpanMax), Head(y.out, kSpanMax)) << "bilinear " << c.width << "x" << c.height;
    fast().nearestKeysWrap(keyed.data(), c.width, c.height, x.u, x.v, kSpanMax, x.keys);
    scalar().nearestKeysWrap(keyed.data(), c.width, c.height, y.u, y.v, kSpanMax, y.keys);
    EXPECT_EQ(Head(x.keys, kSpanMax), Head(y.keys, kSpanMax)) << "keys " << c.width << "x" << c.height;
    for (int i = 0; i < kSpanMax; ++i) {
      // The bilinear footprint's corner and weights in double precision: the larger weight picks.
      double fu = static_cast<double>(x.u[i]) * c.width - 0.5, fv = static_cast<double>(x.v[i]) * c.height - 0.5;
      double cu = std::floor(fu), cv = std::floor(fv);
      int nx = static_cast<int>(cu) + (fu - cu >= 0.5 ? 1 : 0), ny = static_cast<int>(cv) + (fv - cv >= 0.5 ? 1 : 0);
      nx = ((nx % c.width) + c.width) % c.width;
      ny = ((ny % c.height) + c.height) % c.height;
      ASSERT_EQ(x.keys[i], keyed[static_cast<std::size_t>(ny * c.width + nx)]) << "pixel " << i;
    }
  }
}

// Groups of 8 without a live pixel keep their old values; every other group is sampled whole.
TEST_P(SpanKernelsTest, BilinearSamplingSkipsGroupsWithoutLivePixels) {
  const int side = 16;
  std::vector<std::uint32_t> texels(side * side);
  std::uniform_int_distribution<std::uint32_t> word;
  for (std::uint32_t& t : texels) t = word(random_) | 1;
  Spans all, some;
  Randomize(all);
  alignas(8) std::uint8_t live[kSpanMax] = {};
  live[3] = 1;   // group 0: one live pixel
  live[21] = 1;  // group 2
  live[63] = 1;  // group 7
  for (const SpanKernels* kernels : {&fast(), &scalar()}) {
    std::fill(std::begin(some.out), std::end(some.out), 0u);
    std::copy(std::begin(all.u), std::end(all.u), some.u);
    std::copy(std::begin(all.v), std::end(all.v), some.v);
    kernels->bilinearWrap(texels.data(), side, side, all.u, all.v, nullptr, kSpanMax, all.out);
    kernels->bilinearWrap(texels.data(), side, side, some.u, some.v, live, kSpanMax, some.out);
    for (int i = 0; i < kSpanMax; ++i) {
      bool sampled = i / 8 == 0 || i / 8 == 2 || i / 8 == 7;
      ASSERT_EQ(some.out[i], sampled ? all.out[i] : 0u) << "pixel " << i;
    }
  }
}

// The depth test reads the target's own row: exactly `count` words, and writes `count` flags.
TEST_P(SpanKernelsTest, TheDepthTestStaysInsideItsRow) {
  std::uniform_int_distribution<std::uint32_t> word(0, 0xFFFF);
  for (int count : kCounts) {
    std::vector<std::uint32_t> incoming(kSpanMax);
    for (std::uint32_t& d : incoming) d = word(random_);
    std::vector<std::uint16_t> row16(static_cast<std::size_t>(count));
    std::vector<std::uint32_t> row32(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) row16[i] = static_cast<std::uint16_t>(word(random_)), row32[i] = 0xAB000000u | row16[i];
    for (int bytes : {2, 4}) {
      const void* row = bytes == 2 ? static_cast<const void*>(row16.data()) : row32.data();
      std::vector<std::uint8_t> fastPass(kSpanMax, 9), scalarPass(kSpanMax, 9);
      bool fastAny = fast().depthLessEqual(row, bytes, 0xFFFF, incoming.data(), count, fastPass.data());
      bool scalarAny = scalar().depthLessEqual(row, bytes, 0xFFFF, incoming.data(), count, scalarPass.data());
      EXPECT_EQ(fastPass, scalarPass) << bytes << " bytes, " << count;
      EXPECT_EQ(fastAny, scalarAny);
      if (count < kSpanMax) {
        EXPECT_EQ(fastPass[static_cast<std::size_t>(count)], 9) << "flag past the span";
      }
      for (int i = 0; i < count; ++i)
        ASSERT_EQ(scalarPass[i], incoming[i] <= row16[i] ? 1 : 0) << bytes << " bytes, pixel " << i;
    }
  }
}

// The masked writes change exactly the flagged words of the span, keeping the bits asked for.
TEST_P(SpanKernelsTest, MaskedWritesTouchOnlyFlaggedWordsOfTheSpan) {
  std::uniform_int_distribution<std::uint32_t> word;
  for (int count : kCounts) {
    std::vector<std::uint32_t> values(kSpanMax);
    std::vector<std::uint8_t> mask(kSpanMax);
    for (int i = 0; i < kSpanMax; ++i) values[i] = word(random_) & 0xFFFF, mask[i] = static_cast<std::uint8_t>(word(random_) & 1);
    // One sentinel word behind the span.
    std::vector<std::uint32_t> fast32(static_cast<std::size_t>(count) + 1, 0xA5A5A5A5u), scalar32 = fast32;
    std::vector<std::uint16_t> fast16(static_cast<std::size_t>(count) + 1, 0xA5A5), scalar16 = fast16;
    fast().writeMasked32(values.data(), mask.data(), 0xFF000000u, 0x00FFFFFFu, count, fast32.data());
    scalar().writeMasked32(values.data(), mask.data(), 0xFF000000u, 0x00FFFFFFu, count, scalar32.data());
    fast().writeDepth16(values.data(), mask.data(), count, fast16.data());
    scalar().writeDepth16(values.data(), mask.data(), count, scalar16.data());
    EXPECT_EQ(fast32, scalar32) << count;
    EXPECT_EQ(fast16, scalar16) << count;
    EXPECT_EQ(fast32.back(), 0xA5A5A5A5u) << count;
    EXPECT_EQ(fast16.back(), 0xA5A5) << count;
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(scalar32[i], mask[i] ? 0xA5000000u | values[i] : 0xA5A5A5A5u) << i;
      ASSERT_EQ(scalar16[i], mask[i] ? values[i] : 0xA5A5u) << i;
    }
  }
}

// The fused pass against the stages it stands for, run one after another by the same set: every
// switch (key test, depth test and write, known coordinates, specular, fog, alpha from the
// texture, room past the span or none), rows with sentinel words behind the span.
TEST_P(SpanKernelsTest, TheFusedPassDrawsWhatTheStagesDraw) {
  if (!fast().drawFused) GTEST_SKIP() << "no fused pass in this set";
  std::uniform_int_distribution<std::uint32_t> word;
  std::uniform_real_distribution<float> unit(0, 1);
  TextureLevel level;
  level.width = 16, level.height = 8;
  level.texels.resize(16 * 8);
  for (std::uint32_t& t : level.texels) t = word(random_);
  BuildTexelPairs(level);
  const std::vector<std::uint32_t>& texels = level.texels;
  int variant = 0;
  for (int count : kCounts) {
    for (int switches = 0; switches < 64; ++switches, ++variant) {
      FusedSpan f;
      f.count = count;
      f.texels = texels.data(), f.texelPairs = level.texelPairs.data(), f.width = 16, f.height = 8;
      f.depthTest = switches & 1, f.depthWrite = (switches & 2) != 0;
      f.depthStart = unit(random_) * 1.2f - 0.1f, f.depthStep = (unit(random_) - 0.5f) * 0.02f;
      const bool keyed = switches & 4, known = switches & 8;
      f.shade.specularOn = switches & 16, f.shade.fogOn = switches & 32;
      f.shade.alphaFromTexture = variant % 3 != 0;
      f.shade.alphaMin = variant % 4 == 0 ? 0 : word(random_) & 0xFF;
      for (int c = 0; c < 4; ++c) {
        f.shade.diffuse.start[c] = static_cast<std::int32_t>(word(random_) % (300 << 16)) - (20 << 16);
        f.shade.diffuse.step[c] = static_cast<std::int32_t>(word(random_) % (16 << 16)) - (8 << 16);
        f.shade.specular.start[c] = static_cast<std::int32_t>(word(random_) % (256 << 16));
        f.shade.specular.step[c] = static_cast<std::int32_t>(word(random_) % (4 << 16)) - (2 << 16);
      }
      f.shade.fogStart = unit(random_) * 1.4f - 0.2f, f.shade.fogStep = (unit(random_) - 0.5f) * 0.1f;
      f.shade.fogColor = word(random_) & 0x00FFFFFF;
      alignas(32) float u[kSpanMax], v[kSpanMax];
      alignas(32) std::uint8_t keys[kSpanMax];
      const float plane[6] = {unit(random_) * 4 - 2, unit(random_) * 0.2f - 0.1f, unit(random_) * 4 - 2,
                              unit(random_) * 0.2f - 0.1f, 0.5f + unit(random_), unit(random_) * 0.01f};
      fast().perspective(plane, count, u, v);
      for (std::uint8_t& k : keys) k = static_cast<std::uint8_t>(word(random_) % 3 == 0);
      if (known) f.u = u, f.v = v;
      else std::copy(plane, plane + 6, f.plane);
      if (keyed) f.keys = keys;

      // With room past the span, sentinel words there may be read back and written unchanged,
      // never changed; the rows end where the room does, against a page nobody may touch.
      f.room = variant % 2 ? count + 8 : count;
      std::vector<std::uint16_t> stagedDepth(static_cast<std::size_t>(f.room), 0x5A5A);
      std::vector<std::uint32_t> stagedColor(static_cast<std::size_t>(f.room), 0xA5A5A5A5u);
      for (int i = 0; i < count; ++i) stagedDepth[i] = static_cast<std::uint16_t>(word(random_));
      GuardedRow<std::uint16_t> depthRow(stagedDepth);
      GuardedRow<std::uint32_t> colorRow(stagedColor);

      alignas(32) std::uint32_t depth[kSpanMax], texel[kSpanMax], color[kSpanMax];
      alignas(32) std::uint8_t mask[kSpanMax] = {};
      fast().depthValues(f.depthStart, f.depthStep, 65535.0f, 0xFFFF, count, depth);
      if (f.depthTest) fast().depthLessEqual(stagedDepth.data(), 2, 0xFFFF, depth, count, mask);
      else std::fill(mask, mask + count, 1);
      if (keyed)
        for (int i = 0; i < count; ++i) mask[i] &= static_cast<std::uint8_t>(keys[i] ^ 1);
      fast().bilinearWrap(texels.data(), 16, 8, u, v, nullptr, count, texel);
      fast().shadeModulated(f.shade, texel, count, color, mask);
      fast().writeMasked32(color, mask, 0, 0x00FFFFFF, count, stagedColor.data());
      if (f.depthWrite) fast().writeDepth16(depth, mask, count, stagedDepth.data());

      f.depthRow = depthRow.data(), f.colorRow = colorRow.data();
      fast().drawFused(f);
      ASSERT_EQ(colorRow.Words(), stagedColor) << "count " << count << ", switches " << switches;
      ASSERT_EQ(depthRow.Words(), stagedDepth) << "count " << count << ", switches " << switches;
    }
  }
}

// The word-wise flag helpers against one-pixel-at-a-time loops, with noise past the span's end
// (which they must never count as pixels of the span).
TEST(SpanFlags, WordWiseHelpersAgreeWithPixelLoops) {
  std::mt19937 random(11);
  for (int round = 0; round < 400; ++round) {
    int count = 1 + static_cast<int>(random() % kSpanMax);
    int density = static_cast<int>(random() % 4);  // from all clear to nearly all set
    alignas(8) std::uint8_t keys[kSpanMax], mask[kSpanMax];
    for (int i = 0; i < kSpanMax; ++i) {
      keys[i] = static_cast<std::uint8_t>(static_cast<int>(random() % 4) < density);
      mask[i] = static_cast<std::uint8_t>(random() % 2);
    }
    int first = 0, last = count - 1;
    while (first < count && keys[first]) ++first;
    while (last >= 0 && keys[last]) --last;
    EXPECT_EQ(FirstClear(keys, count), first) << count;
    EXPECT_EQ(LastClear(keys, count), last) << count;
    std::uint8_t expected[kSpanMax];
    bool anyExpected = false;
    for (int i = 0; i < count; ++i) {
      expected[i] = static_cast<std::uint8_t>(mask[i] & (keys[i] ^ 1));
      anyExpected |= expected[i] != 0;
    }
    EXPECT_EQ(ClearKeyed(mask, keys, count), anyExpected) << count;
    EXPECT_EQ(Head(mask, count), Head(expected, count)) << count;
    EXPECT_EQ(AnySet(mask, count), anyExpected) << count;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, SpanKernelsTest, ::testing::Values(SimdLevel::kSse2, SimdLevel::kAvx2, SimdLevel::kAvx512),
                         [](const auto& info) {
                           return info.param == SimdLevel::kSse2 ? "sse2" : info.param == SimdLevel::kAvx2 ? "avx2" : "avx512";
                         });

}  // namespace
}  // namespace d3d::testing
