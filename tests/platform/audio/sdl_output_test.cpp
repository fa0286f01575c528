// The SDL device: with SDL's file-writing driver the music played through the player's entry
// points ends up, audible, in the driver's output file.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/audio/mod_player.h"
#include "tests/platform/audio/audio_test_support.h"

namespace {

TEST(SdlOutput, MusicReachesTheDiskDriversFile) {
  std::string output = audiotest::ScratchFolder() + "/disk-driver.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  const std::string song = audiotest::SongFiles()[1];
  auto library = audio::MakeSystemPlayerLibrary();
  ASSERT_TRUE(library->Load());
  ASSERT_TRUE(ModPlayer_Init(-1, 44100, 0)) << SDL_GetError();
  ASSERT_TRUE(ModPlayer_MusicLoad(0, song.c_str(), 0, 0, audio::kModPlayerLoop));
  // The device writes silence from the moment it opens: only what comes after the play counts.
  auto written = [&output] { return std::filesystem::exists(output) ? std::filesystem::file_size(output) : 0; };
  ASSERT_TRUE(ModPlayer_MusicPlay());
  const std::uintmax_t start = written() + 2 * 1024 * 4;  // past what the driver may have queued
  // Wait for half a second of sound (the driver writes in real time, or faster with its delay set low).
  const std::uintmax_t wanted = 44100 * 2;
  for (int i = 0; i < 400 && written() < start + wanted; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ModPlayer_MusicStop();
  library->Unload();
  audio::ProcessDevice().Close();
  ASSERT_GE(written(), start + wanted);
  std::ifstream in(output, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(start));
  std::vector<std::int16_t> samples(wanted / 2);
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(wanted));
  EXPECT_GT(audiotest::Rms(samples, 0, samples.size()), 500.0);
}

}  // namespace
