// Instrument synthesis for the generated songs.
#include "tools/assetgen/music/synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace assetgen::music {
namespace {

// Computes the songs' instruments sample by sample. Every maker fills a buffer of doubles from
// sines, noise or a simple wave, has Normalise scale it to a peak and turn it into 16-bit PCM, and
// records the rate and root pitch from which a writer can tune it. Looped tones also mark the loop
// that ResizeSample can later lengthen. Randomness comes only from an Rng seeded by the caller, so
// the order and number of draws are part of the result.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Out-of-range input is clamped; the scale 32767 keeps both signs symmetric, so -1.0 gives -32767,
// not -32768.
std::int16_t ToPcm(double value) {
  return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

// Scales a buffer so that its peak reaches the gain.
std::vector<std::int16_t> Normalise(const std::vector<double>& signal, double gain) {
  // The tiny starting peak avoids dividing by zero: a silent buffer stays silent.
  double peak = 1e-9;
  for (double v : signal) peak = std::max(peak, std::abs(v));
  std::vector<std::int16_t> pcm(signal.size());
  for (std::size_t i = 0; i < signal.size(); ++i) pcm[i] = ToPcm(signal[i] / peak * gain);
  return pcm;
}

}  // namespace

double MidiFrequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

Sample MakeLoopedTone(const ToneSpec& spec) {
  // Each voice's fundamental is a whole number of cycles per loop, so the loop is seamless.
  double f = MidiFrequency(spec.root);
  // Rounds to whole cycles first, then fits the loop length to the pitch. Root 36 (65.4 Hz) at
  // 22050 Hz with 2048 requested holds 6.07 cycles, so 6; these take 2023 samples, raised to an
  // even 2024.
  double cycles = std::max(1.0, std::round(f * spec.loopLength / spec.rate));
  std::size_t loop = static_cast<std::size_t>(std::lround(cycles * spec.rate / f));
  loop += loop % 2;
  double bin = spec.rate / static_cast<double>(loop);
  Rng rng(spec.seed);
  std::vector<double> signal(spec.attackLength + loop, 0.0);
  for (double offset : spec.chordOffsets) {
    for (int v = 0; v < spec.detunedVoices; ++v) {
      // Spreads the voices evenly around the pitch: three give -0.08, 0 and +0.08, one gives 0.
      double detune = (v - (spec.detunedVoices - 1) / 2.0) * 0.08;  // semitones
      // Detuned pitches are rounded to whole cycles too. A longer loop means smaller bins, so the
      // small detuning survives the rounding better.
      double base = std::max(1.0, std::round(f * std::pow(2.0, (offset + detune) / 12.0) / bin));
      for (std::size_t h = 0; h < spec.harmonics.size(); ++h) {
        double cyclesPerLoop = base * static_cast<double>(h + 1);
        // Partials at or above half the rate would alias; the rest are higher still, so the loop
        // can stop.
        if (cyclesPerLoop * bin >= spec.rate / 2) break;
        double phase = rng.Unit() * kTwoPi;
        double step = kTwoPi * cyclesPerLoop / static_cast<double>(loop);
        for (std::size_t i = 0; i < signal.size(); ++i)
          signal[i] += spec.harmonics[h] * std::sin(phase + step * static_cast<double>(i));
      }
    }
  }
  // Only the attack is ramped; the loop behind it keeps full level, so its end still meets its
  // start.
  for (std::size_t i = 0; i < spec.attackLength; ++i)
    signal[i] *= static_cast<double>(i) / static_cast<double>(spec.attackLength);
  Sample sample;
  sample.pcm = Normalise(signal, spec.gain);
  sample.rate = spec.rate;
  sample.root = spec.root;
  sample.loopStart = spec.attackLength;
  sample.loopLength = loop;
  return sample;
}

Sample MakePluck(const PluckSpec& spec) {
  std::size_t length = static_cast<std::size_t>(spec.seconds * spec.rate);
  length += length % 2;
  double f = MidiFrequency(spec.root);
  std::vector<double> signal(length, 0.0);
  for (std::size_t h = 0; h < spec.harmonics.size(); ++h) {
    double freq = f * static_cast<double>(h + 1);
    if (freq >= spec.rate / 2) break;
    // Higher partials die sooner: with 3.5 and 1.5 the first three decay at 3.5, 5 and 6.5 per
    // second.
    double decay = spec.decay + spec.brightDecay * static_cast<double>(h);
    for (std::size_t i = 0; i < length; ++i) {
      double t = static_cast<double>(i) / spec.rate;
      signal[i] += spec.harmonics[h] * std::exp(-decay * t) * std::sin(kTwoPi * freq * t);
    }
  }
  // The last 64 samples run down to exactly 0, since a tone cut off mid-wave would click.
  std::size_t fade = std::min<std::size_t>(length, 64);
  for (std::size_t i = 0; i < fade; ++i) signal[length - 1 - i] *= static_cast<double>(i) / fade;
  Sample sample;
  sample.pcm = Normalise(signal, spec.gain);
  sample.rate = spec.rate;
  sample.root = spec.root;
  return sample;
}

Sample MakeKick(double rate, double seconds) {
  std::size_t length = static_cast<std::size_t>(seconds * rate);
  length += length % 2;
  std::vector<double> signal(length);
  double phase = 0.0;
  for (std::size_t i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / rate;
    double freq = 45.0 + 110.0 * std::exp(-t * 28.0);
    // Phase is summed step by step because the frequency falls from 155 towards 45 Hz; computing
    // it from t and the current frequency would bend the sweep.
    phase += kTwoPi * freq / rate;
    signal[i] = std::sin(phase) * std::exp(-t * 7.0) + 0.3 * std::exp(-t * 200.0) * std::sin(phase * 3.0);
  }
  Sample sample;
  sample.pcm = Normalise(signal, 0.95);
  sample.rate = rate;
  sample.root = 60.0;
  return sample;
}

Sample MakeSnare(double rate, double seconds, std::uint32_t seed) {
  std::size_t length = static_cast<std::size_t>(seconds * rate);
  length += length % 2;
  Rng rng(seed);
  std::vector<double> signal(length);
  double low = 0.0;
  for (std::size_t i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / rate;
    double noise = rng.Signed();
    low += 0.35 * (noise - low);  // keep the noise bright but not harsh
    double body = std::sin(kTwoPi * 185.0 * t) * std::exp(-t * 30.0);
    signal[i] = (noise - 0.5 * low) * std::exp(-t * 16.0) * 0.8 + body * 0.6;
  }
  Sample sample;
  sample.pcm = Normalise(signal, 0.9);
  sample.rate = rate;
  sample.root = 60.0;
  return sample;
}

Sample MakeHat(double rate, double seconds, std::uint32_t seed) {
  std::size_t length = static_cast<std::size_t>(seconds * rate);
  length += length % 2;
  Rng rng(seed);
  std::vector<double> signal(length);
  double previous = 0.0;
  for (std::size_t i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / rate;
    double noise = rng.Signed();
    signal[i] = (noise - previous) * std::exp(-t * 55.0);  // first difference: a high-passed hiss
    previous = noise;
  }
  Sample sample;
  sample.pcm = Normalise(signal, 0.7);
  sample.rate = rate;
  sample.root = 60.0;
  return sample;
}

Sample MakeChipWave(const char* shape, std::size_t length, double rate) {
  std::vector<double> signal(length);
  for (std::size_t i = 0; i < length; ++i) {
    double x = static_cast<double>(i) / static_cast<double>(length);
    if (std::strcmp(shape, "square") == 0)
      signal[i] = x < 0.5 ? 1.0 : -1.0;
    else if (std::strcmp(shape, "pulse") == 0)
      signal[i] = x < 0.25 ? 1.0 : -1.0;
    else if (std::strcmp(shape, "triangle") == 0)
      signal[i] = x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x;
    else
      signal[i] = 2.0 * x - 1.0;
  }
  Sample sample;
  sample.pcm = Normalise(signal, 0.6);
  sample.rate = rate;
  // One period fills length samples, so the pitch follows from rate / length: 32 samples at
  // 16574.2 Hz give 517.9 Hz, about MIDI 71.8.
  sample.root = 12.0 * std::log2(rate / static_cast<double>(length) / 440.0) + 69.0;
  sample.loopStart = 0;
  sample.loopLength = length;
  return sample;
}

Sample MakeChipNoise(std::size_t length, double rate, std::uint32_t seed) {
  Rng rng(seed);
  std::vector<double> signal(length);
  for (std::size_t i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / static_cast<double>(length);
    signal[i] = (rng.Next() & 1 ? 1.0 : -1.0) * (1.0 - t) * (1.0 - t);
  }
  Sample sample;
  sample.pcm = Normalise(signal, 0.6);
  sample.rate = rate;
  sample.root = 60.0;
  return sample;
}

void ResizeSample(Sample& sample, std::size_t length) {
  std::size_t old = sample.pcm.size();
  // One-shot samples have both loop fields at 0, so they can shrink to any length.
  if (length < sample.loopStart + sample.loopLength) throw std::invalid_argument("sample cannot shrink into its loop");
  sample.pcm.resize(length, 0);
  if (sample.loopLength == 0) return;
  // Continue the loop's wave into the new tail and let the loop grow by whole loop lengths only,
  // so it still closes without a click; a remainder shorter than a loop is never played.
  for (std::size_t i = old; i < length; ++i) sample.pcm[i] = sample.pcm[i - sample.loopLength];
  // Integer division drops the remainder: from a loop of 1000 samples, with 3500 after loopStart,
  // the loop becomes 3000.
  sample.loopLength = (length - sample.loopStart) / sample.loopLength * sample.loopLength;
}

}  // namespace assetgen::music
