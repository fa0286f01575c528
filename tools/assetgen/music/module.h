// The tracker-neutral form of a composed song: patterns of cells, synthesised samples, order list.
// The XM and MOD writers turn it into files; the composers only ever fill this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen::music {

inline constexpr int kNoNote = 0;
inline constexpr int kKeyOff = -1;
inline constexpr int kNoVolume = -1;

struct Cell {
  int note = kNoNote;     // MIDI pitch (60 = middle C), kNoNote or kKeyOff
  int instrument = 0;     // 1-based, 0 = none
  int volume = kNoVolume; // 0..64
  int effect = 0;         // ProTracker/FastTracker effect number 0x0..0xF
  int param = 0;
};

struct Pattern {
  Pattern(int rowCount, int channelCount)
      : rows(rowCount), channels(channelCount), cells(static_cast<std::size_t>(rowCount * channelCount)) {}
  Cell& At(int row, int channel) { return cells.at(static_cast<std::size_t>(row * channels + channel)); }
  const Cell& At(int row, int channel) const { return cells.at(static_cast<std::size_t>(row * channels + channel)); }
  int rows;
  int channels;
  std::vector<Cell> cells;
};

// A point of an XM volume envelope: tick and level 0..64.
struct EnvelopePoint {
  int tick;
  int level;
};

struct Sample {
  std::string name;
  std::vector<std::int16_t> pcm;  // full 16-bit range; MOD and 8-bit XM samples keep the high byte
  double rate = 8363.0;           // native sample rate
  double root = 60.0;             // MIDI pitch heard when played at the native rate
  std::size_t loopStart = 0;
  std::size_t loopLength = 0;     // 0 = no loop
  int volume = 64;
  int panning = 128;              // XM only
  bool sixteenBit = true;         // XM only
  std::vector<EnvelopePoint> envelope;  // XM only; empty = none
  int sustainPoint = -1;                // XM only
  int fadeout = 0;                      // XM only
};

struct Song {
  std::string title;
  int channels = 4;
  int speed = 6;
  int tempo = 125;
  std::vector<int> orders;
  std::vector<Pattern> patterns;
  std::vector<Sample> samples;  // instrument i is samples[i - 1]
};

// Module files of the two trackers; both throw std::invalid_argument for a song they cannot hold.
std::vector<std::uint8_t> WriteXm(const Song& song);
std::vector<std::uint8_t> WriteMod(const Song& song);
// Bytes that a sample's data takes in the written file.
std::size_t XmSampleBytes(const Sample& sample);

}  // namespace assetgen::music
