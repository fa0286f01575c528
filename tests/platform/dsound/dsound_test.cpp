// The DirectSound stand-in: which buffers it makes, how locks split, and what the mixer hears
// of a playing buffer (volume, pan, frequency, looping, release while playing).
#include "platform/dsound/dsound.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"

namespace {

using namespace dsound;

// The volume, pan and frequency setters answer DSERR_CONTROLUNAVAIL on a buffer made without the
// matching CTRL flag, so tests that call them need these.
constexpr DWORD kFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

// Derives the dependent fields so that they agree: Pcm(2, 22050, 16) has align 2 * 16 / 8 = 4 and
// 88200 bytes per second. A test that wants a contradictory format must alter the result
// afterwards.
WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
  WORD align = static_cast<WORD>(channels * bits / 8);
  return WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}

// Each test gets its own mixer and a sound object bound to it, so nothing left playing in one test
// is heard in the next. No audio device is involved: tests pull samples through Render and look at
// the numbers.
class DirectSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    IDirectSound* raw = nullptr;
    ASSERT_EQ(CreateDirectSoundOnMixer(mixer_, &raw), DS_OK);
    sound_ = win::ComPtr<IDirectSound>::Attach(raw);
  }
  HRESULT Create(WAVEFORMATEX format, DWORD bytes, DWORD flags, win::ComPtr<IDirectSoundBuffer>& buffer) {
    DSBUFFERDESC description{};
    description.dwSize = DSBUFFERDESC_SIZE;
    description.dwFlags = flags;
    description.dwBufferBytes = bytes;
    // The pointer refers to this function's own copy of the format, so it is valid just until
    // Create returns.
    description.lpwfxFormat = &format;
    return sound_->CreateSoundBuffer(&description, buffer.ReleaseAndGetAddressOf(), nullptr);
  }
  // A buffer whose every sample holds `value` (16-bit).
  win::ComPtr<IDirectSoundBuffer> Constant16(WORD channels, DWORD rate, DWORD frames, std::int16_t value) {
    win::ComPtr<IDirectSoundBuffer> buffer;
    EXPECT_EQ(Create(Pcm(channels, rate, 16), frames * channels * 2, kFlags, buffer), DS_OK);
    void* part = nullptr;
    DWORD length = 0;
    // With DSBLOCK_ENTIREBUFFER the byte count of 0 is ignored and length comes back as the full
    // size. A lock from offset 0 cannot wrap, so no second part is asked for.
    EXPECT_EQ(buffer->Lock(0, 0, &part, &length, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    // Counts samples, not frames, so both channels of a stereo buffer get the value.
    for (DWORD i = 0; i < length / 2; ++i) std::memcpy(static_cast<char*>(part) + 2 * i, &value, 2);
    EXPECT_EQ(buffer->Unlock(part, length, nullptr, 0), DS_OK);
    return buffer;
  }
  // Output is interleaved 16-bit stereo: frame f has its left sample at out[2 * f] and its right
  // at out[2 * f + 1]. Rendering also moves playing buffers forward, so a second call continues
  // where the first stopped.
  std::vector<std::int16_t> Render(std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    mixer_.Render(out.data(), frames);
    return out;
  }

  audio::Mixer mixer_;
  win::ComPtr<IDirectSound> sound_;
};

TEST_F(DirectSoundTest, MakesOnlySecondaryPcmBuffersItCanPlay) {
  struct Case {
    const char* what;
    WAVEFORMATEX format;
    DWORD bytes, flags, size;
    HRESULT expected;
  };
  WAVEFORMATEX badAlign = Pcm(2, 22050, 16);
  // Two channels of 16 bits need an align of 4, so 2 contradicts the other fields.
  badAlign.nBlockAlign = 2;
  WAVEFORMATEX floatFormat = Pcm(2, 44100, 32);
  floatFormat.wFormatTag = 3;
  const Case cases[] = {
      {"the family's buffer", Pcm(2, 22050, 16), 88200, 0xE2, DSBUFFERDESC_SIZE, DS_OK},
      {"8-bit mono", Pcm(1, 8000, 8), 100, 0, DSBUFFERDESC_SIZE, DS_OK},
      {"record size", Pcm(1, 8000, 8), 100, 0, 20, DSERR_INVALIDPARAM},
      {"primary buffer", Pcm(1, 8000, 8), 100, DSBCAPS_PRIMARYBUFFER, DSBUFFERDESC_SIZE, DSERR_UNSUPPORTED},
      {"no bytes", Pcm(1, 8000, 8), 0, 0, DSBUFFERDESC_SIZE, DSERR_INVALIDPARAM},
      {"float samples", floatFormat, 100, 0, DSBUFFERDESC_SIZE, DSERR_BADFORMAT},
      {"three channels", Pcm(3, 8000, 8), 99, 0, DSBUFFERDESC_SIZE, DSERR_BADFORMAT},
      {"12-bit", Pcm(1, 8000, 12), 100, 0, DSBUFFERDESC_SIZE, DSERR_BADFORMAT},
      {"rate 50", Pcm(1, 50, 8), 100, 0, DSBUFFERDESC_SIZE, DSERR_BADFORMAT},
      {"block align", badAlign, 100, 0, DSBUFFERDESC_SIZE, DSERR_BADFORMAT},
  };
  for (const Case& c : cases) {
    WAVEFORMATEX format = c.format;
    DSBUFFERDESC description{c.size, c.flags, c.bytes, 0, &format, {}};
    win::ComPtr<IDirectSoundBuffer> buffer;
    EXPECT_EQ(sound_->CreateSoundBuffer(&description, buffer.ReleaseAndGetAddressOf(), nullptr), c.expected) << c.what;
    // A refused description must leave the pointer null as well as return the error.
    EXPECT_EQ(static_cast<bool>(buffer), c.expected == DS_OK) << c.what;
  }
  EXPECT_EQ(sound_->CreateSoundBuffer(nullptr, nullptr, nullptr), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, LocksSplitWhereTheRangeWraps) {
  win::ComPtr<IDirectSoundBuffer> buffer;
  ASSERT_EQ(Create(Pcm(1, 8000, 8), 100, 0, buffer), DS_OK);
  void *first = nullptr, *second = nullptr;
  DWORD firstBytes = 0, secondBytes = 0;
  // 90 + 30 runs 20 bytes past the end of the 100-byte buffer: the first part is bytes 90 to 99,
  // the second bytes 0 to 19.
  ASSERT_EQ(buffer->Lock(90, 30, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
  EXPECT_EQ(firstBytes, 10u);
  EXPECT_EQ(secondBytes, 20u);
  // The second part begins at the buffer's start, so the distance between the parts equals the
  // lock's offset.
  EXPECT_EQ(static_cast<char*>(first) - static_cast<char*>(second), 90);
  EXPECT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), DS_OK);
  EXPECT_EQ(buffer->Lock(0, 100, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
  EXPECT_EQ(second, nullptr);
  // The offset must lie below the size, so 100 is already out of range, while a length may equal
  // the size but not exceed it.
  EXPECT_EQ(buffer->Lock(100, 1, &first, &firstBytes, &second, &secondBytes, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Lock(0, 101, &first, &firstBytes, &second, &secondBytes, 0), DSERR_INVALIDPARAM);
  // A range that wraps is refused when the caller gives no place for the second part, rather than
  // being cut to 10 bytes.
  EXPECT_EQ(buffer->Lock(90, 30, &first, &firstBytes, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Unlock(static_cast<char*>(first) + 50, 60, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, APlayingBufferIsMixedWithItsVolumeAndPan) {
  struct Case {
    LONG volume, pan;
    int left, right;
  };
  // Volume is in hundredths of a decibel: -600 is -6 dB, a factor of 10^(-6/20) = 0.501, and -2000
  // is a factor of 0.1. A pan of 10000 silences the left side, -10000 the right.
  for (const Case& c : {Case{0, 0, 1000, 1000}, Case{-600, 0, 501, 501}, Case{0, 10000, 0, 1000},
                        Case{0, -10000, 1000, 0}, Case{-2000, 0, 100, 100}}) {
    // A fresh buffer per case; the previous one is released at the end of its iteration and so
    // adds nothing to this sum. Its 4000 frames outlast the 100 rendered.
    auto buffer = Constant16(1, 44100, 4000, 1000);
    ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
    ASSERT_EQ(buffer->SetPan(c.pan), DS_OK);
    EXPECT_EQ(Render(10)[0], 0) << "silent before Play";
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    std::vector<std::int16_t> out = Render(100);
    // Samples 20 and 21 are the left and right of frame 10; the tolerance of 1 absorbs rounding of
    // the gain.
    EXPECT_NEAR(out[20], c.left, 1) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[21], c.right, 1) << c.volume << " " << c.pan;
  }
}

TEST_F(DirectSoundTest, FrequencyAndLoopingDecideHowLongItSounds) {
  for (bool looping : {false, true}) {
    auto buffer = Constant16(2, 44100, 1000, -2000);
    ASSERT_EQ(buffer->SetFrequency(22050), DS_OK);  // half speed: 1000 frames last 2000 output frames
    ASSERT_EQ(buffer->Play(0, 0, looping ? DSBPLAY_LOOPING : 0), DS_OK);
    std::vector<std::int16_t> out = Render(3000);
    // At half speed, output frame 1990 reads near buffer frame 995, just before the end. Frame
    // 2500 would be buffer frame 1250: past the end when played once, frame 250 again when
    // looping.
    EXPECT_EQ(out[2 * 1990], -2000);
    EXPECT_EQ(out[2 * 2500], looping ? -2000 : 0) << (looping ? "looping" : "once");
    DWORD status = 0;
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    // A buffer that has run out reports itself stopped without a call to Stop.
    EXPECT_EQ(status, looping ? DSBSTATUS_PLAYING | DSBSTATUS_LOOPING : 0u);
    buffer->Stop();
  }
}

TEST_F(DirectSoundTest, EightBitSamplesAreUnsignedAroundTheirMiddle) {
  win::ComPtr<IDirectSoundBuffer> buffer;
  ASSERT_EQ(Create(Pcm(1, 44100, 8), 64, 0, buffer), DS_OK);
  void* part = nullptr;
  DWORD length = 0;
  ASSERT_EQ(buffer->Lock(0, 64, &part, &length, nullptr, nullptr, 0), DS_OK);
  // 0xC0 is 192, which lies 64 above the middle value 128; scaled to 16 bits that is 64 * 256 =
  // 16384.
  std::memset(part, 0xC0, length);
  buffer->Unlock(part, length, nullptr, 0);
  buffer->Play(0, 0, DSBPLAY_LOOPING);
  EXPECT_EQ(Render(8)[4], 16384);
  EXPECT_EQ(buffer->SetVolume(-100), DSERR_CONTROLUNAVAIL) << "no volume control was asked for";
  EXPECT_EQ(buffer->SetFrequency(44100), DSERR_CONTROLUNAVAIL);
}

TEST_F(DirectSoundTest, ReleasingAPlayingBufferTakesItOutOfTheMix) {
  auto buffer = Constant16(1, 44100, 100, 500);
  // Looping, so the silence after Reset cannot come from the 100 frames running out.
  buffer->Play(0, 0, DSBPLAY_LOOPING);
  EXPECT_EQ(Render(10)[0], 500);
  // Drops the test's reference. The mixer must let go of the samples at this point, since they
  // would otherwise be read after release or play on forever.
  buffer.Reset();
  EXPECT_EQ(Render(10)[0], 0);
}

TEST(DirectSound, UnknownDevicesAndResultTexts) {
  IDirectSound* sound = nullptr;
  GUID other{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_EQ(DirectSoundCreate(&other, &sound, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(sound, nullptr);
  EXPECT_STREQ(ErrorText(DSERR_BADFORMAT), "The specified wave format is not supported.");
  // A code without a text of its own is printed in hexadecimal.
  EXPECT_EQ(std::string(ErrorText(win::MakeHResult(0x88781234u))), "Unrecognized Error (0x88781234)");
}

}  // namespace
