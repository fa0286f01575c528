// The instruments of the songs, synthesised: looped tones built from whole partials (so that the
// loop closes without a click), and drums from noise and pitch sweeps. Deterministic.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/music/module.h"

namespace assetgen::music {

// Small deterministic generator (xorshift32); never seeded from the clock.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed ? seed : 1) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  double Unit() { return (Next() >> 8) / 16777216.0; }   // [0, 1)
  double Signed() { return Unit() * 2.0 - 1.0; }           // [-1, 1)
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t state_;
};

double MidiFrequency(double midi);

// A tone whose loop holds a whole number of periods of every partial.
struct ToneSpec {
  double rate = 22050.0;
  double root = 60.0;              // MIDI pitch of the tone
  std::size_t loopLength = 4096;   // approximate; adjusted so the pitch stays exact
  std::size_t attackLength = 0;    // samples before the loop, with a rising envelope
  std::vector<double> harmonics;   // amplitude of partial 1, 2, 3, ...
  std::vector<double> chordOffsets{0.0};  // semitones of extra voices sounding together (chords)
  int detunedVoices = 1;           // voices per chord note, each a few cents apart
  double gain = 0.9;
  std::uint32_t seed = 1;
};
Sample MakeLoopedTone(const ToneSpec& spec);

// A tone with a fixed decay and no loop (plucks, bells).
struct PluckSpec {
  double rate = 22050.0;
  double root = 60.0;
  double seconds = 0.5;
  double decay = 6.0;              // per second
  std::vector<double> harmonics;
  double brightDecay = 0.0;        // extra decay per partial number and second
  double gain = 0.9;
};
Sample MakePluck(const PluckSpec& spec);

Sample MakeKick(double rate, double seconds);
Sample MakeSnare(double rate, double seconds, std::uint32_t seed);
Sample MakeHat(double rate, double seconds, std::uint32_t seed);
// One period of a chip waveform: "square", "pulse", "triangle" or "saw"; length samples.
Sample MakeChipWave(const char* shape, std::size_t length, double rate);
Sample MakeChipNoise(std::size_t length, double rate, std::uint32_t seed);

// Pads or trims a sample's tail (silence or the loop repeated) to the given length.
void ResizeSample(Sample& sample, std::size_t length);

}  // namespace assetgen::music
