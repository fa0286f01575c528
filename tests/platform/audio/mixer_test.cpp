// The mixer: sums voices, clips instead of wrapping, renders silence with nothing playing.
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A voice that adds a constant to every sample and counts the frames it was asked for.
class ConstantVoice : public audio::Voice {
 public:
  explicit ConstantVoice(std::int32_t level) : level_(level) {}
  void MixInto(std::int32_t* accumulator, std::size_t frames) override {
    // One frame is a left and a right sample, so a request for n frames touches 2n entries. Adding
    // instead of assigning lets several voices share one accumulator.
    for (std::size_t i = 0; i < frames * 2; ++i) accumulator[i] += level_;
    framesMixed += frames;
  }
  std::size_t framesMixed = 0;

 private:
  std::int32_t level_;
};

TEST(Mixer, RendersSilenceWithoutVoices) {
  audio::Mixer mixer;
  // The buffer starts at 123 so that a Render that leaves samples alone fails; 200 samples are
  // exactly 100 stereo frames.
  std::vector<std::int16_t> out(200, 123);
  mixer.Render(out.data(), 100);
  for (std::int16_t v : out) EXPECT_EQ(v, 0);
}

TEST(Mixer, SumsVoicesAndClipsTheSum) {
  struct Case {
    std::int32_t a, b, expected;
  };
  // 30000 + 30000 is 60000, which would wrap to -5536 in 16 bits; clipping holds it at 32767, and
  // the negative case mirrors that at -32768.
  for (const Case& c : {Case{1000, 2000, 3000}, Case{30000, 30000, 32767}, Case{-30000, -30000, -32768}}) {
    audio::Mixer mixer;
    ConstantVoice first(c.a), second(c.b);
    mixer.AddVoice(&first);
    mixer.AddVoice(&second);
    std::vector<std::int16_t> out(8);
    mixer.Render(out.data(), 4);
    for (std::int16_t v : out) EXPECT_EQ(v, c.expected) << c.a << " + " << c.b;
  }
}

TEST(Mixer, LongRequestsAreMixedInBlocksAndExactlyFilled) {
  audio::Mixer mixer;
  ConstantVoice voice(7);
  mixer.AddVoice(&voice);
  // Three whole blocks and 17 frames more, so the last block is a short one.
  std::size_t frames = audio::Mixer::kBlockFrames * 3 + 17;
  // The extra frame at the end holds -1 as a guard: the sample at frames * 2 must survive, while
  // the one before it must be 7.
  std::vector<std::int16_t> out(frames * 2 + 2, -1);
  mixer.Render(out.data(), frames);
  EXPECT_EQ(voice.framesMixed, frames);
  EXPECT_EQ(out[frames * 2 - 1], 7);
  EXPECT_EQ(out[frames * 2], -1) << "wrote past the requested frames";
}

TEST(Mixer, RemovedAndDuplicateVoices) {
  audio::Mixer mixer;
  ConstantVoice voice(5);
  mixer.AddVoice(&voice);
  mixer.AddVoice(&voice);
  std::vector<std::int16_t> out(2);
  mixer.Render(out.data(), 1);
  EXPECT_EQ(out[0], 5) << "a voice added twice must sound once";
  mixer.RemoveVoice(&voice);
  EXPECT_FALSE(mixer.HasVoice(&voice));
  mixer.Render(out.data(), 1);
  EXPECT_EQ(out[0], 0);
}

}  // namespace
