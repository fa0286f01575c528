// The retry-loop test and the surface-description initialiser.
#include <gtest/gtest.h>

#include <cstring>

#include "wdx/common/dx_records.h"

namespace wdx {
namespace {

// Checks that NotStillDrawing is false for the still-drawing code alone among the cases, so
// success and other errors end a retry loop, and that InitSurfaceDesc fully resets a dirty
// description.
TEST(MathRecords, NotStillDrawingStopsOnEverythingButStillDrawing) {
  const struct {
    win::HRESULT hr;
    bool expected;
  } cases[] = {{0, true},
               {win::MakeHResult(0x8876021Cu), false},
               {ddraw::DDERR_SURFACELOST, true},
               {win::E_FAIL, true},
               {win::S_FALSE, true}};
  for (const auto& c : cases) EXPECT_EQ(NotStillDrawing(c.hr), c.expected) << std::hex << c.hr;
}

TEST(MathRecords, InitSurfaceDescZeroesAndSetsTheSizes) {
  ddraw::DDSURFACEDESC2 desc;
  // Dirty bytes reveal a field that the initialiser fails to clear.
  std::memset(static_cast<void*>(&desc), 0xAB, sizeof desc);
  InitSurfaceDesc(desc, 0x21, 0x4000);

  ddraw::DDSURFACEDESC2 expected;
  std::memset(static_cast<void*>(&expected), 0, sizeof expected);
  expected.dwSize = 124;
  expected.dwFlags = 0x21;
  expected.ddpfPixelFormat.dwSize = 32;
  expected.ddsCaps.dwCaps = 0x4000;
  // Comparing the raw bytes covers every field, including those not named above.
  EXPECT_EQ(std::memcmp(&desc, &expected, sizeof desc), 0);
}

}  // namespace
}  // namespace wdx
