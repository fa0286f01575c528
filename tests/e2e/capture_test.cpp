// The capture mode end to end: the same script twice gives the same frames and the same audio,
// and the files are what they claim to be.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/gdi/png.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int Capture(const fs::path& folder, const fs::path& script, int frames) {
  const std::string command = "env -u DISPLAY TMPDIR=" + folder.parent_path().string() + " SDL_AUDIODRIVER=dummy ZZ_NO_DIALOGS=1 " + std::string(ZZ_BUILD_DIR) +
                              "/zazodi --capture " + folder.string() + " --frames " + std::to_string(frames) +
                              " --input " + script.string() + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Capture, TheSameScriptGivesTheSameBytes) {
  const fs::path base = fs::temp_directory_path() / ("zz-capture-" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base);
  const fs::path script = base / "input.txt";
  std::ofstream(script) << "3 key ctrl+d\n5 move 290 140\n";
  constexpr int kFrames = 12;
  ASSERT_EQ(Capture(base / "a", script, kFrames), 0);
  ASSERT_EQ(Capture(base / "b", script, kFrames), 0);
  for (int frame = 1; frame <= kFrames; ++frame) {
    char name[32];
    std::snprintf(name, sizeof(name), "frame-%05d.png", frame);
    ASSERT_TRUE(fs::exists(base / "a" / name)) << name;
    EXPECT_EQ(ReadAll(base / "a" / name), ReadAll(base / "b" / name)) << name;
  }
  EXPECT_FALSE(fs::exists(base / "a" / "frame-00013.png"));
  gdi::PngImage first = gdi::ReadPng((base / "a" / "frame-00001.png").string());
  EXPECT_EQ(first.width, 596);
  EXPECT_EQ(first.height, 692);
  const std::string wav = ReadAll(base / "a" / "audio.wav");
  EXPECT_EQ(wav.size(), 44u + kFrames * 735u * 4u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav, ReadAll(base / "b" / "audio.wav"));
  fs::remove_all(base);
}

}  // namespace
