// Renders 60 s of each generated song through the module player and the mixer, in the blocks
// the SDL device asks for, and reports the mixing cost as a share of one core in real time
// (the counter "core_share_percent", from processor time; the aim is under 2).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/mod_player.h"
#include "tools/assetgen/music/songs.h"

namespace {

constexpr double kSeconds = 60.0;
constexpr std::size_t kDeviceBlock = 1024;  // frames per SDL callback

std::vector<std::uint8_t> Song(int index) {
  switch (index) {
    case 0:
      return assetgen::MakeSong1Xm();
    case 1:
      return assetgen::MakeSong2Mod();
    default:
      return assetgen::MakeSong3Mod();
  }
}

void BM_MixOneMinute(benchmark::State& state) {
  auto library = audio::OpenMptLibrary::Open("libopenmpt.so.0");
  if (!library) {
    state.SkipWithError("the system's module replayer (libopenmpt) is missing");
    return;
  }
  audio::Device device;
  device.SetCaptureMode(true);
  audio::ModPlayer player(device);
  player.AttachLibrary(library);
  player.Init(-1, audio::kMixRate, 0);
  const std::vector<std::uint8_t> song = Song(static_cast<int>(state.range(0)));
  std::vector<std::int16_t> block(kDeviceBlock * 2);
  const std::size_t blocks = static_cast<std::size_t>(kSeconds * audio::kMixRate) / kDeviceBlock;
  for (auto _ : state) {
    state.PauseTiming();
    player.MusicLoadMemory(song.data(), static_cast<std::uint32_t>(song.size()),
                           audio::kModPlayerLoop | audio::kModPlayerRamp);
    player.MusicPlay();
    state.ResumeTiming();
    for (std::size_t i = 0; i < blocks; ++i) device.GetMixer().Render(block.data(), kDeviceBlock);
    benchmark::DoNotOptimize(block.data());
  }
  // Seconds of processor time per iteration over the 60 s of sound, in percent.
  state.counters["core_share_percent"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSeconds / 100.0,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixOneMinute)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
