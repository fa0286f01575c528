// The capture mode end to end: the same script twice gives the same frames and the same audio,
// the files are what they claim to be, and the program ends when and how it should.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <set>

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

// The frames a run wrote and the files its temporary folder kept, by name.
struct RunResult {
  int lastFrame = 0;
  std::set<std::string> leftBehind;
};

RunResult Inspect(const fs::path& frames, const fs::path& temporary) {
  RunResult result;
  while (fs::exists(frames / e2e::FrameFileName(result.lastFrame + 1))) ++result.lastFrame;
  for (const auto& entry : fs::recursive_directory_iterator(temporary))
    if (entry.is_regular_file()) result.leftBehind.insert(entry.path().filename().string());
  return result;
}

// Without a frame limit the program runs until it closes itself: the credits after 100 frames of
// their own, Escape at once. Either way it exits with 0 and leaves only the songs behind.
TEST(Capture, TheProgramEndsAfterTheCreditsOrAtEscapeLeavingOnlyTheSongs) {
  const struct {
    const char* name;
    const char* script;
    int lastFrame;
  } cases[] = {
      {"credits", "2 move 408 138\n2 down 408 138\n2 up 408 138\n", 101},  // credit frames 2 to 101
      {"escape", "5 key escape\n", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::ScratchFolder base(std::string("capture-end-") + c.name);
    const fs::path script = base.Path() / "input.txt", temporary = base.Path() / "tmp";
    std::ofstream(script) << c.script;
    ASSERT_EQ(e2e::Capture(base.Path() / "frames", script, 0, temporary), 0);
    const RunResult run = Inspect(base.Path() / "frames", temporary);
    EXPECT_EQ(run.lastFrame, c.lastFrame);
    EXPECT_EQ(run.leftBehind, (std::set<std::string>{"song1.xm", "song2.mod", "song3.mod"}));
  }
}

// "frames N fps F first_frame_ms T peak_rss_mb M" and a line end, the figures positive, nothing more.
bool IsBenchLine(const std::string& text, int frames) {
  if (text.empty() || text.back() != '\n' || text.find('\n') != text.size() - 1) return false;
  std::istringstream words(text);
  std::string name[4];
  int count = 0;
  double fps = 0, firstFrame = 0, peak = 0;
  std::string rest;
  words >> name[0] >> count >> name[1] >> fps >> name[2] >> firstFrame >> name[3] >> peak;
  return words && !(words >> rest) && name[0] == "frames" && count == frames && name[1] == "fps" &&
         name[2] == "first_frame_ms" && name[3] == "peak_rss_mb" && fps > 0 && firstFrame > 0 && peak > 0;
}

// The benchmark prints its one line of figures and writes nothing but the songs every run leaves.
TEST(Bench, PrintsItsOneLineOfFiguresAndWritesNothing) {
  e2e::ScratchFolder base("bench");
  const fs::path working = base.Path() / "work", temporary = base.Path() / "tmp";
  const e2e::ProgramRun run = e2e::RunProgram({"--bench", "5"}, working, temporary);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(IsBenchLine(run.output, 5)) << run.output;
  EXPECT_TRUE(fs::is_empty(working));
  EXPECT_EQ(Inspect(working, temporary).leftBehind, (std::set<std::string>{"song1.xm", "song2.mod", "song3.mod"}));
}

// A count that is not one is refused with the reason, before anything runs: neither a benchmark
// of some other length nor the demo in a window.
TEST(Bench, ACountThatIsNotOneIsRefused) {
  e2e::ScratchFolder base("bench-refused");
  const fs::path working = base.Path() / "work", temporary = base.Path() / "tmp";
  for (const char* count : {"2k", "0", "-3"}) {
    const e2e::ProgramRun run = e2e::RunProgram({"--bench", count}, working, temporary);
    EXPECT_EQ(run.exitCode, 2) << count;
    EXPECT_EQ(run.errors, "zazodi: --bench needs a whole number from 1 up, not '" + std::string(count) + "' (see --help)\n");
    EXPECT_EQ(run.output, "");
  }
  EXPECT_TRUE(fs::is_empty(working));
  EXPECT_TRUE(fs::is_empty(temporary));
}

}  // namespace
