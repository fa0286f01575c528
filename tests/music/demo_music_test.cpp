// The music engine with the real player in capture mode, driven the way the demo drives it:
// song 0 after start, the next-song button cycling three songs and "no music", stop at close.
#include <gtest/gtest.h>

#include "music/mod_engine.h"
#include "platform/audio/audio.h"
#include "platform/win/message_box.h"
#include "tests/platform/audio/audio_test_support.h"

namespace {

// Plays the generated songs through the engine and judges the result by loudness. HeardRms renders
// the next stretch of captured stereo, so calling it after Play or Stop measures the effect of
// that call: 2.0 seconds are 88200 frames, or 176400 samples. The fixture turns capture mode on
// before a test makes its engine, and collects message box texts in boxes_ so that tests can check
// for warnings.
double HeardRms(double seconds) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * 44100) * 2);
  audio::RenderCapture(out.data(), out.size() / 2);
  return audiotest::Rms(out, 0, out.size());
}

class DemoMusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio::SetCaptureMode(true);
    previous_ = win::InstallMessageBoxPresenter([this](const std::string& text, const std::string&, unsigned) {
      boxes_.push_back(text);
    });
  }
  // The installed presenter captures this, so it has to be replaced before the fixture is
  // destroyed.
  void TearDown() override { win::InstallMessageBoxPresenter(previous_); }
  std::vector<std::string> boxes_;
  win::MessageBoxPresenter previous_;
};

TEST_F(DemoMusicTest, NextSongCyclesThreeSongsAndSilenceThenStopsAtClose) {
  const std::vector<std::string>& songs = audiotest::SongFiles();
  auto engine = std::make_unique<music::TModEngine>(nullptr);
  ASSERT_TRUE(engine->Play(songs[0]));
  EXPECT_GT(HeardRms(2.0), 500.0) << "song 0 after start";
  // The table's fourth entry has no file: the button only stops the music.
  const int fileOf[4] = {0, 1, 2, -1};
  int current = 0;
  for (int click = 0; click < 5; ++click) {
    // Five clicks visit 1, 2, 3, 0, 1, so the round passes through silence and music has to start
    // again after it.
    current = (current + 1) % 4;
    engine->Stop();
    if (fileOf[current] >= 0) {
      EXPECT_TRUE(engine->Play(songs[fileOf[current]]));
    }
    double rms = HeardRms(2.0);
    if (fileOf[current] >= 0) {
      EXPECT_GT(rms, 500.0) << "song " << current;
    } else {
      // Exactly zero: a stopped engine may leave no tail of the previous song in the output.
      EXPECT_EQ(rms, 0.0) << "no music";
    }
  }
  EXPECT_TRUE(engine->Stop()) << "close";
  EXPECT_EQ(HeardRms(0.5), 0.0);
  engine.reset();
  EXPECT_EQ(HeardRms(0.5), 0.0);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(DemoMusicTest, AFileThatIsNoModuleGivesSilenceAndTheNextSongStillPlays) {
  music::TModEngine engine(nullptr);
  std::string notAModule = audiotest::WriteFile("not-a-module.xm", {'h', 'e', 'l', 'l', 'o'});
  EXPECT_FALSE(engine.Play(notAModule));
  EXPECT_FALSE(engine.Play(audiotest::ScratchFolder() + "/absent.mod"));
  EXPECT_EQ(HeardRms(0.5), 0.0);
  // The same engine is used again, so the two failed loads must not have left it unable to play.
  EXPECT_TRUE(engine.Play(audiotest::SongFiles()[2]));
  EXPECT_GT(HeardRms(1.0), 500.0);
}

TEST_F(DemoMusicTest, WithoutTheReplayerTheEngineWarnsAndPlayIsFalse) {
  music::TModEngine engine(nullptr, audio::MakeSystemPlayerLibrary("libzz-no-such-replayer.so.0"));
  EXPECT_FALSE(engine.Play(audiotest::SongFiles()[0]));
  EXPECT_EQ(boxes_, std::vector<std::string>{"Cannot Load Module Engine"});
  // Stop has nothing to stop, since the library was never loaded.
  EXPECT_FALSE(engine.Stop());
}

}  // namespace
