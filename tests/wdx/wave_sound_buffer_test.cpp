// The sound components against a DirectSound device on a private mixer: which waves load, what
// is reported when the device refuses a buffer, the simple and list modes, and that a loaded
// buffer can be played through the mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/dsound/dsound.h"
#include "tests/wdx/component_fixture.h"
#include "wdx/sound_buffer.h"

namespace {

using namespace wdx;
using Bytes = std::vector<std::uint8_t>;

std::string Corpus(const char* name) { return std::string(ZZ_TESTDATA) + "/wav/" + name; }

Bytes ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Files land in the build directory under the given name, and a second call with the same name
// overwrites the first.
std::string WriteTemp(const std::string& name, const Bytes& bytes) {
  std::string path = std::string(ZZ_BUILD_DIR) + "/wave-test-" + name;
  // The stream is a temporary that closes at the end of this statement, so the bytes are flushed
  // before the path is handed out.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

// A 16-bit mono PCM wave whose data chunk claims `claimed` bytes and holds `present`.
Bytes PcmWave(std::uint32_t claimed, std::uint32_t present) {
  Bytes b;
  auto put32 = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The 36 bytes are 4 for "WAVE", 24 for the format chunk and 8 for the data chunk header. Using
  // `present` keeps the RIFF size true to the file even when `claimed` is not.
  put32(36 + present);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0});
  put32(8000);
  // Bytes per second: 8000 samples of 2 bytes each.
  put32(16000);
  b.insert(b.end(), {2, 0, 16, 0, 'd', 'a', 't', 'a'});
  put32(claimed);
  for (std::uint32_t i = 0; i < present; ++i) b.push_back(static_cast<std::uint8_t>(i * 7));
  return b;
}

// The mixer outlives every fixture, whose components release their buffers only as the owner goes.
audio::Mixer& TestMixer() {
  static audio::Mixer mixer;
  return mixer;
}

// The fixture gives the host a DirectSound device that plays into the shared mixer, so components
// can create real buffers and a test can pull the sound out by calling Render itself.
class SoundBufferTest : public wdx::testing::ComponentTest {
 protected:
  SoundBufferTest() {
    dsound::IDirectSound* raw = nullptr;
    dsound::CreateDirectSoundOnMixer(mixer, &raw);
    // Attach takes over the reference that the create call returned without adding another, so the
    // device is released once, with the host's pointer.
    host.DSound = win::ComPtr<dsound::IDirectSound>::Attach(raw);
  }
  // Locking from offset 0 for no more than the buffer's size cannot wrap round its end, so the
  // first span holds everything and the second is ignored. The bytes are copied before Unlock
  // because the pointers are valid only while the lock is held.
  Bytes BufferBytes(dsound::IDirectSoundBuffer* buffer, std::uint32_t size) {
    void *first = nullptr, *second = nullptr;
    win::DWORD firstBytes = 0, secondBytes = 0;
    EXPECT_EQ(buffer->Lock(0, size, &first, &firstBytes, &second, &secondBytes, 0), dsound::DS_OK);
    Bytes copy(static_cast<std::uint8_t*>(first), static_cast<std::uint8_t*>(first) + firstBytes);
    buffer->Unlock(first, firstBytes, second, secondBytes);
    return copy;
  }

  // This initialiser runs before the constructor's body, so the device can already be created on
  // the mixer there.
  audio::Mixer& mixer = TestMixer();
};

TEST_F(SoundBufferTest, CorpusWavesLoadIntoBuffersOrLeaveThemInactiveSilently) {
  struct Case {
    const char* name;
    bool loads;
    std::uint32_t samples = 0;
  };
  const Case cases[] = {{"footfall00.wav", true, 3719},
                        {"wav_s16.wav", true, 44100},
                        {"wav_u8.wav", true, 44100},
                        {"test-44100Hz-2ch-32bit-float-le.wav", false},
                        {"wav_ms_adpcm.wav", false},
                        {"bad_test-44100Hz-le-1ch-4bytes-early-eof.wav", false},
                        {"bad_test-44100Hz-le-1ch-4bytes-incomplete-chunk.wav", false},
                        {"no-such-wave.wav", false}};
  for (const Case& c : cases) {
    TWDirectSoundBasicBuffer basic(&owner);
    basic.Start(&host, Corpus(c.name));
    EXPECT_EQ(basic.Active(), c.loads) << c.name;
    EXPECT_EQ(basic.Buffer() != nullptr, c.loads) << c.name;
    if (!c.loads) continue;
    EXPECT_EQ(basic.SampleCount(), c.samples) << c.name;
    Bytes file = ReadFile(Corpus(c.name));
    // The expected samples are cut straight from the file at the offset the component reports,
    // which checks the offset and the size along with the buffer's content.
    Bytes data(file.begin() + basic.DataOffset(), file.begin() + basic.DataOffset() + basic.DataSize());
    EXPECT_EQ(BufferBytes(basic.Buffer(), basic.DataSize()), data) << c.name;
  }
  // One host serves all cases, so this covers every refusal above, the missing file included.
  EXPECT_TRUE(wdx::testing::Record(host).log.empty()) << "refused waves are not reported";
}

TEST_F(SoundBufferTest, ARefusedBufferIsReportedAndSwallowedAndCutDataFails) {
  TWDirectSoundBasicBuffer empty(&owner);
  empty.Start(&host, WriteTemp("empty-data.wav", PcmWave(0, 0)));  // the device makes no 0-byte buffer
  EXPECT_FALSE(empty.Active());
  // The whole log is compared: exactly one entry, with no text. This sets a refusal by the device
  // apart from an unusable wave, which logs nothing.
  EXPECT_EQ(wdx::testing::Record(host).log, std::vector<std::string>{""}) << "reported with an empty text";
  TWDirectSoundBasicBuffer cut(&owner);
  // The header is well formed, but 400 bytes are claimed and 100 present, so the load fails when
  // the samples are taken.
  cut.Start(&host, WriteTemp("cut-data.wav", PcmWave(400, 100)));
  EXPECT_FALSE(cut.Active());
  TWDirectSoundBasicBuffer whole(&owner);
  whole.Start(&host, WriteTemp("whole-data.wav", PcmWave(100, 100)));
  EXPECT_TRUE(whole.Active());
  EXPECT_EQ(whole.SampleCount(), 50u);
}

TEST_F(SoundBufferTest, ListModeLoadsEachLineIntoItsOwnBuffer) {
  // Full logging is needed for the Start lines that are counted below.
  host.LogType = dxlogAll;
  auto* sounds = new TWDirectSoundBuffer(&owner);
  sounds->SimpleBuffer = false;
  app::TStrings waves;
  waves.Add(Corpus("wav_s16.wav"));
  waves.Add(Corpus("missing.wav"));
  waves.Add(Corpus("footfall00.wav"));
  sounds->SetWaves(waves);
  sounds->Start(&host);
  EXPECT_TRUE(sounds->Active());
  // A wave that fails keeps its place in the list, so positions still match the lines of Waves.
  ASSERT_EQ(sounds->List().size(), 3u);
  EXPECT_TRUE(sounds->List()[0]->Active());
  EXPECT_FALSE(sounds->List()[1]->Active()) << "a missing wave leaves only its own buffer inactive";
  EXPECT_TRUE(sounds->List()[2]->Active());
  EXPECT_FALSE(sounds->Basic()->Active());
  const auto& log = wdx::testing::Record(host).log;
  EXPECT_EQ(log.front(), "TWDirectSoundBuffer.Start");
  // One line for each entry, the missing wave included; the basic buffer of simple mode is not
  // started here and adds none.
  EXPECT_EQ(std::count(log.begin(), log.end(), "TWDirectSoundBasicBuffer.Start"), 3);
  sounds->Stop();
  EXPECT_TRUE(sounds->List().empty());
  EXPECT_FALSE(sounds->Active());
}

TEST_F(SoundBufferTest, SimpleModeBufferPlaysThroughTheMixer) {
  auto* sounds = new TWDirectSoundBuffer(&owner);
  sounds->SimpleWave = Corpus("wav_s16.wav");
  sounds->Start(&host);
  ASSERT_TRUE(sounds->Basic()->Active());
  ASSERT_EQ(sounds->Basic()->Buffer()->Play(0, 0, 0), dsound::DS_OK);
  // Room for 4410 stereo frames, two interleaved samples each.
  std::vector<std::int16_t> out(2 * 4410);
  mixer.Render(out.data(), 4410);
  int loud = 0;
  // Each comparison adds 0 or 1, so this counts the samples well above silence. The limit is loose
  // because the test asks whether the wave is heard, not for exact values.
  for (std::int16_t v : out) loud += std::abs(v) > 1000;
  EXPECT_GT(loud, 100);
  delete sounds;  // destruction stops it
  // The same array is rendered into again. It still holds the loud samples, so the silence checked
  // next must have been written by this call.
  mixer.Render(out.data(), 4410);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t v) { return v == 0; }));
}

}  // namespace
