// The capture mode end to end: the same script twice gives the same frames and the same audio,
// and the files are what they claim to be.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "capture_run.h"
#include "platform/gdi/png.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Capture, TheSameScriptGivesTheSameBytes) {
  e2e::ScratchFolder base("capture");
  const fs::path script = base.Path() / "input.txt";
  std::ofstream(script) << "3 key ctrl+d\n5 move 290 140\n";
  constexpr int kFrames = 12;
  ASSERT_EQ(e2e::Capture(base.Path() / "a", script, kFrames), 0);
  ASSERT_EQ(e2e::Capture(base.Path() / "b", script, kFrames), 0);
  for (int frame = 1; frame <= kFrames; ++frame) {
    const std::string name = e2e::FrameFileName(frame);
    ASSERT_TRUE(fs::exists(base.Path() / "a" / name)) << name;
    EXPECT_EQ(ReadAll(base.Path() / "a" / name), ReadAll(base.Path() / "b" / name)) << name;
  }
  EXPECT_FALSE(fs::exists(base.Path() / "a" / e2e::FrameFileName(kFrames + 1)));
  gdi::PngImage first = gdi::ReadPng((base.Path() / "a" / e2e::FrameFileName(1)).string());
  EXPECT_EQ(first.width, 596);
  EXPECT_EQ(first.height, 692);
  const std::string wav = ReadAll(base.Path() / "a" / "audio.wav");
  EXPECT_EQ(wav.size(), 44u + kFrames * 735u * 4u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_NE(wav.find_first_not_of('\0', 44), std::string::npos) << "the music is silence";
  EXPECT_EQ(wav, ReadAll(base.Path() / "b" / "audio.wav"));
}

}  // namespace
