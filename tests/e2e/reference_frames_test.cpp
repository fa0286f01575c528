// Captured frames of the demo against the reference pictures in tests/e2e/reference/: the scroller,
// the debug line, a song title, the text viewer and the credits, each recorded by a short input
// script in capture mode (virtual 60 Hz clock, so frame N is always the same moment).
//
// The comparison allows a little: the 3D scene is computed in floats, and another compiler, another
// instruction set of the span kernels or a reworked rasterizer may round a shade or a fog level
// differently, or flip the coverage of a pixel on a triangle's edge. Up to 1% of the pixels may
// differ by at most 4 levels per channel, and up to 0.005% (20 pixels of a frame) by more.
// The bitmap font, the debug line's text, the frame and the buttons are exact blits; a missing or
// misplaced glyph, button or text line changes far more pixels than that.
//
// When the pictures change on purpose (the rasterizer, the assets), rewrite the references with
//   ZZ_UPDATE_REFERENCES=1 build/test/tests/zz_e2e_tests --gtest_filter='ReferenceFrames.*'
// then look at every rewritten PNG before committing it. On a failure the captured frame and a
// difference picture (red: changed, yellow: rounded) are left in <build>/e2e-reference-failures/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "capture_run.h"
#include "image_compare.h"
#include "picture.h"

namespace {

namespace fs = std::filesystem;

constexpr e2e::Tolerance kTolerance{4, 0.01, 0.00005};

struct Shot {
  int frame;
  const char* reference;  // file name in tests/e2e/reference/
  const char* shows;
};

struct ReferenceCapture {
  const char* name;
  const char* script;
  int frames;
  std::vector<Shot> shots;
};

// Client coordinates of the button centres: 183 read NFO / back, 295 next song, 408 credits,
// 400 scroll down (all at y 138).
const ReferenceCapture kCaptures[] = {
    {"scroller",
     "81 key ctrl+d\n"
     "86 key ctrl+d\n"
     "86 move 295 138\n"
     "87 down 295 138\n"
     "87 up 295 138\n",
     95,
     {{80, "scroller.png", "the farewell text scrolling over the scene"},
      {85, "debug-line.png", "the debug line (Ctrl+D) over the scroller"},
      {95, "song-title.png", "the second song's title, the next-song button lit"}}},
    {"viewer-and-credits",
     "2 move 183 138\n"
     "2 down 183 138\n"
     "2 up 183 138\n"
     "6 move 400 138\n"
     "6 down 400 138\n"
     "30 up 400 138\n"
     "41 move 183 138\n"
     "41 down 183 138\n"
     "41 up 183 138\n"
     "43 move 408 138\n"
     "43 down 408 138\n"
     "43 up 408 138\n",
     60,
     {{40, "text-viewer.png", "the text viewer scrolled down 24 lines, the down button lit"},
      {60, "credits.png", "the credits, no buttons"}}},
};

void PrintTo(const ReferenceCapture& capture, std::ostream* out) { *out << capture.name; }

bool Updating() {
  const char* value = std::getenv("ZZ_UPDATE_REFERENCES");
  return value && std::string(value) == "1";
}

void KeepFailure(const e2e::Picture& reference, const e2e::Picture& actual, const std::string& file) {
  const fs::path folder = fs::path(ZZ_BUILD_DIR) / "e2e-reference-failures";
  fs::create_directories(folder);
  e2e::WritePng(actual, (folder / file).string());
  e2e::WritePng(e2e::DifferencePicture(reference, actual, kTolerance.roundingLevels), (folder / ("diff-" + file)).string());
}

void CheckShot(const fs::path& captured, const Shot& shot) {
  const fs::path referencePath = fs::path(ZZ_E2E_REFERENCES) / shot.reference;
  const e2e::Picture actual = e2e::FromPng(captured.string());
  if (Updating()) {
    e2e::WritePng(actual, referencePath.string());
    std::cout << "rewrote " << referencePath.string() << " (" << shot.shows << "): look at it before committing\n";
    return;
  }
  ASSERT_TRUE(fs::exists(referencePath)) << referencePath << " is missing; ZZ_UPDATE_REFERENCES=1 writes it";
  const e2e::Picture reference = e2e::FromPng(referencePath.string());
  const e2e::Difference difference = e2e::Compare(reference, actual, kTolerance.roundingLevels);
  if (difference.Within(kTolerance)) return;
  KeepFailure(reference, actual, shot.reference);
  ADD_FAILURE() << "frame " << shot.frame << " (" << shot.reference << ", " << shot.shows
                << ") differs from its reference: " << difference.Describe();
}

class ReferenceFrames : public ::testing::TestWithParam<ReferenceCapture> {};

TEST_P(ReferenceFrames, MatchWithinTolerance) {
  const ReferenceCapture& capture = GetParam();
  e2e::ScratchFolder base(std::string("reference-") + capture.name);
  const fs::path script = base.Path() / "input.txt";
  std::ofstream(script) << capture.script;
  ASSERT_EQ(e2e::Capture(base.Path() / "frames", script, capture.frames), 0);
  for (const Shot& shot : capture.shots) {
    SCOPED_TRACE(shot.reference);
    CheckShot(base.Path() / "frames" / e2e::FrameFileName(shot.frame), shot);
  }
}

INSTANTIATE_TEST_SUITE_P(Demo, ReferenceFrames, ::testing::ValuesIn(kCaptures),
                         [](const ::testing::TestParamInfo<ReferenceCapture>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// The comparison itself: what counts as rounding, as a change, and what the tolerance lets pass.
TEST(ReferenceComparison, CountsRoundingAndChangesSeparately) {
  const e2e::Picture reference{4, 2, {0x102030, 0x102030, 0x102030, 0x102030, 0x102030, 0x102030, 0x102030, 0x102030}};
  struct Case {
    std::size_t pixel;
    std::uint32_t colour;
    std::size_t rounded, changed;
    int maxLevels;
  } cases[] = {
      {0, 0x102030, 0, 0, 0},  // identical
      {1, 0x102034, 1, 0, 4},  // blue 4 levels off: rounding
      {2, 0x152030, 0, 1, 5},  // red 5 levels off: a change
      {7, 0xFF2030, 0, 1, 0xEF},
  };
  for (const Case& c : cases) {
    e2e::Picture actual = reference;
    actual.rgb[c.pixel] = c.colour;
    const e2e::Difference d = e2e::Compare(reference, actual, 4);
    EXPECT_EQ(d.rounded, c.rounded) << c.pixel;
    EXPECT_EQ(d.changed, c.changed) << c.pixel;
    EXPECT_EQ(d.maxLevels, c.maxLevels) << c.pixel;
    if (c.changed) {
      EXPECT_EQ(d.changedBox.x, static_cast<int>(c.pixel % 4));
      EXPECT_EQ(d.changedBox.y, static_cast<int>(c.pixel / 4));
    }
  }
  // One rounded pixel of eight is far beyond 1%; a looser tolerance lets it pass; another size never does.
  e2e::Picture rounded = reference;
  rounded.rgb[3] = 0x112030;
  EXPECT_FALSE(e2e::Compare(reference, rounded, 4).Within(kTolerance));
  EXPECT_TRUE(e2e::Compare(reference, rounded, 4).Within({4, 0.2, 0.0}));
  EXPECT_FALSE(e2e::Compare(reference, e2e::Picture{2, 4, reference.rgb}, 4).Within({4, 1.0, 1.0}));
}

}  // namespace
