// The module player over the system's replayer, mixing into a capture-mode device: the songs
// sound, loop without a gap, stop, resume, and bad modules give silence instead of a crash.
#include "platform/audio/mod_player.h"

#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "tests/platform/audio/audio_test_support.h"

namespace {

using audiotest::Rms;
using audiotest::SongFiles;
constexpr std::uint32_t kLoopFlags = audio::kModPlayerLoop | audio::kModPlayerRamp;

// Each test gets its own device and player, initialised but with no music loaded.
class ModPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = audio::OpenMptLibrary::Open("libopenmpt.so.0");
    ASSERT_TRUE(library_) << "the system's module replayer (libopenmpt) is needed";
    // The tests pull the sound themselves through Render, so a song moves on by the frames they
    // ask for and not by the clock.
    device_.SetCaptureMode(true);
    player_.AttachLibrary(library_);
    ASSERT_TRUE(player_.Init(-1, 44100, 0));
  }
  // Pulls the next stretch of the mix as interleaved stereo. The frame count is cut to a whole
  // number before doubling: at 44100 frames a second, 0.5 seconds gives 22050 frames and 44100
  // samples. Successive calls continue where the last one stopped.
  std::vector<std::int16_t> Render(double seconds) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * audio::kMixRate) * 2);
    device_.GetMixer().Render(out.data(), out.size() / 2);
    return out;
  }
  // Measures the song through a module of its own, apart from the player, so the player's music
  // and position stay as they are. The module belongs to this function and is destroyed before it
  // returns.
  double SongSeconds(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    audio::OpenMptModule* module = library_->CreateModule(bytes.data(), bytes.size());
    double seconds = library_->DurationSeconds(module);
    library_->DestroyModule(module);
    return seconds;
  }

  std::shared_ptr<audio::OpenMptLibrary> library_;
  audio::Device device_;
  // Built from device_, so it must be declared after it; members are destroyed in reverse order,
  // and the player therefore goes before the device it refers to.
  audio::ModPlayer player_{device_};
};

TEST_F(ModPlayerTest, EverySongIsHeardAndLastsAMinuteBeforeItLoops) {
  for (const std::string& file : SongFiles()) {
    EXPECT_GE(SongSeconds(file), 60.0) << file;
    ASSERT_TRUE(player_.MusicLoadFile(file.c_str(), 0, 0, kLoopFlags)) << file;
    ASSERT_TRUE(player_.MusicPlay());
    std::vector<std::int16_t> out = Render(3.0);
    EXPECT_GT(Rms(out, 0, out.size()), 500.0) << file << " is (nearly) silent";
  }
}

TEST_F(ModPlayerTest, LoopingStartsAgainWithoutAGapWhileAPlainLoadEnds) {
  const std::string& chip = SongFiles()[2];
  double seconds = SongSeconds(chip);
  // The same song runs with and without the loop flag, so the flag alone accounts for the
  // difference after the end.
  for (std::uint32_t flags : {kLoopFlags, audio::kModPlayerRamp}) {
    ASSERT_TRUE(player_.MusicLoadFile(chip.c_str(), 0, 0, flags));
    ASSERT_TRUE(player_.MusicPlay());
    // The result is dropped: this only moves the song to one second before its end.
    Render(seconds - 1.0);
    std::vector<std::int16_t> around = Render(3.0);  // one second before the end, two after
    // The end lies 1.0 second into the buffer and the tail starts at 1.5, which leaves half a
    // second of margin and 1.5 seconds to measure. At 44100 frames a second that is sample 132300
    // of 264600.
    std::size_t afterEnd = static_cast<std::size_t>(1.5 * audio::kMixRate) * 2;
    double tail = Rms(around, afterEnd, around.size() - afterEnd);
    if (flags & audio::kModPlayerLoop) {
      EXPECT_GT(tail, 500.0) << "the loop did not start again";
      EXPECT_LT(audiotest::LongestSilenceSeconds(around, audio::kMixRate), 0.15) << "a gap at the loop point";
    } else {
      EXPECT_EQ(tail, 0.0) << "without the loop flag the song ends";
    }
  }
}

TEST_F(ModPlayerTest, StopSilencesAndPlayResumesTheSameMusic) {
  ASSERT_TRUE(player_.MusicLoadFile(SongFiles()[1].c_str(), 0, 0, kLoopFlags));
  EXPECT_FALSE(player_.Playing()) << "loading alone does not play";
  ASSERT_TRUE(player_.MusicPlay());
  Render(1.0);
  EXPECT_TRUE(player_.MusicStop());
  EXPECT_TRUE(player_.Loaded()) << "stop keeps the music";
  // 44100 samples are the whole half second in both channels. The level must be exactly zero, so
  // nothing of the song may linger after the stop.
  EXPECT_EQ(Rms(Render(0.5), 0, 44100), 0.0);
  EXPECT_TRUE(player_.MusicPlay());
  EXPECT_GT(Rms(Render(1.0), 0, 88200), 500.0);
  // Unlike a stop, freeing drops the music, so neither play nor stop has anything to act on and
  // both report failure.
  player_.MusicFree();
  EXPECT_FALSE(player_.MusicPlay());
  EXPECT_FALSE(player_.MusicStop());
  EXPECT_EQ(Rms(Render(0.5), 0, 44100), 0.0);
}

TEST_F(ModPlayerTest, ModulesThatCannotBeLoadedLeaveNothingToPlay) {
  const std::string corpus = std::string(ZZ_TESTDATA) + "/module/";
  for (std::string file : {corpus + "bad_load_st_truncated.mod", corpus + "bad_load_xm_orders_mismatch.xm",
                           audiotest::ScratchFolder() + "/missing.xm",
                           audiotest::WriteFile("empty.mod", {})}) {
    // A good song goes in first on each pass, so that the failed load has music to replace and
    // silence afterwards proves that the old song is gone.
    ASSERT_TRUE(player_.MusicLoadFile(SongFiles()[0].c_str(), 0, 0, kLoopFlags));
    EXPECT_FALSE(player_.MusicLoadFile(file.c_str(), 0, 0, kLoopFlags)) << file;
    EXPECT_FALSE(player_.Loaded()) << "a failed load still replaces the previous music";
    EXPECT_FALSE(player_.MusicPlay()) << file;
    EXPECT_EQ(Rms(Render(0.2), 0, 17640), 0.0) << file;
  }
}

TEST_F(ModPlayerTest, CorpusModulesLoadFromFilesAndFromPartsOfMemory) {
  const std::string corpus = std::string(ZZ_TESTDATA) + "/module/";
  for (const char* name : {"CV_BOSS.MOD", "bit_loader.xm", "openmpt_test.mod", "openmpt_test.xm"})
    EXPECT_TRUE(player_.MusicLoadFile((corpus + name).c_str(), 0, 0, kLoopFlags)) << name;
  std::vector<std::uint8_t> song = assetgen::MakeSong3Mod();
  EXPECT_TRUE(player_.MusicLoadMemory(song.data(), static_cast<std::uint32_t>(song.size()), kLoopFlags));
  // An offset or a length of 1 GiB reaches far beyond the song file; either one must make the load
  // fail.
  EXPECT_FALSE(player_.MusicLoadFile(SongFiles()[2].c_str(), 1u << 30, 0, kLoopFlags)) << "offset past the end";
  EXPECT_FALSE(player_.MusicLoadFile(SongFiles()[2].c_str(), 100, 1u << 30, kLoopFlags)) << "length past the end";
}

TEST(ModPlayer, NeedsInitAndTheMixingRate) {
  audio::Device device;
  device.SetCaptureMode(true);
  audio::ModPlayer player(device);
  player.AttachLibrary(audio::OpenMptLibrary::Open("libopenmpt.so.0"));
  EXPECT_FALSE(player.MusicLoadFile(SongFiles()[2].c_str(), 0, 0, kLoopFlags)) << "load before init";
  // A refused rate must leave the player usable: the Init at 44100 after it still succeeds, and so
  // does the load that failed before.
  EXPECT_FALSE(player.Init(-1, 22050, 0));
  EXPECT_TRUE(player.Init(-1, 44100, 0));
  EXPECT_TRUE(player.MusicLoadFile(SongFiles()[2].c_str(), 0, 0, kLoopFlags));
}

TEST(OpenMptLibrary, AMissingReplayerIsReportedAsNone) {
  // Open reports a library it cannot find with a null pointer, which is what the fixture's SetUp
  // checks before it goes on.
  EXPECT_EQ(audio::OpenMptLibrary::Open("libzz-no-such-replayer.so.0"), nullptr);
}

}  // namespace
