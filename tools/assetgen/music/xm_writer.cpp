// Writes a composed song as a FastTracker 2 module (version 1.04): linear frequencies,
// one sample per instrument, delta-coded sample data.
#include <cmath>
#include <stdexcept>

#include "tools/assetgen/music/byte_writer.h"
#include "tools/assetgen/music/module.h"

namespace assetgen::music {
namespace {

// Turns a Song into the bytes of an XM file in one forward pass: header and order table, then the
// patterns, then each instrument with its sample header and data. Only a pattern's packed size is
// filled in afterwards, once its cells are written. Some songs that cannot be stored raise
// std::invalid_argument up front in WriteXm, others later from a note or a tuning, and the partial
// output is then discarded.
constexpr int kXmKeyOff = 97;
// The bytes WriteInstrument emits before the sample header, this size field included; adding or
// removing a field there changes this number.
constexpr int kInstrumentHeaderSize = 263;
constexpr int kSampleHeaderSize = 40;

void WriteHeader(ByteWriter& out, const Song& song) {
  out.Text("Extended Module: ", 17);
  out.Text(song.title, 20);
  out.U8(0x1A);
  out.Text("assetgen", 20);
  out.U16Le(0x0104);
  // Counts from this field on: 4 bytes, eight 16-bit fields and the 256-byte order table.
  out.U32Le(276);
  out.U16Le(static_cast<int>(song.orders.size()));
  out.U16Le(0);  // restart position: the song starts again from its beginning
  out.U16Le(song.channels);
  out.U16Le(static_cast<int>(song.patterns.size()));
  out.U16Le(static_cast<int>(song.samples.size()));
  out.U16Le(1);  // linear frequency table
  out.U16Le(song.speed);
  out.U16Le(song.tempo);
  for (int i = 0; i < 256; ++i) out.U8(i < static_cast<int>(song.orders.size()) ? song.orders[i] : 0);
}

int XmNote(int note) {
  if (note == kKeyOff) return kXmKeyOff;
  if (note == kNoNote) return 0;
  int xm = note - 11;  // MIDI 60 is the tracker's C-4 (note 49)
  if (xm < 1 || xm > 96) throw std::invalid_argument("XM note out of range");
  return xm;
}

void WriteCell(ByteWriter& out, const Cell& cell) {
  // A volume is stored plus 0x10, so volume 0 becomes 0x10 and stays distinct from no volume.
  int fields[5] = {XmNote(cell.note), cell.instrument, cell.volume == kNoVolume ? 0 : 0x10 + cell.volume,
                   cell.effect, cell.param};
  int mask = 0;
  for (int i = 0; i < 5; ++i)
    if (fields[i] != 0) mask |= 1 << i;
  // The set top bit marks a packed cell and the low five bits say which fields follow: an empty
  // cell is the single byte 0x80, a note with instrument and volume is 0x87 and three bytes.
  out.U8(0x80 | mask);
  for (int i = 0; i < 5; ++i)
    if (fields[i] != 0) out.U8(fields[i]);
}

void WritePattern(ByteWriter& out, const Pattern& pattern) {
  out.U32Le(9);
  out.U8(0);
  out.U16Le(pattern.rows);
  std::size_t sizeAt = out.Size();
  out.U16Le(0);
  std::size_t start = out.Size();
  for (const Cell& cell : pattern.cells) WriteCell(out, cell);
  out.PatchU16Le(sizeAt, static_cast<int>(out.Size() - start));
}

void WriteEnvelope(ByteWriter& out, const Sample& sample) {
  for (std::size_t i = 0; i < 12; ++i) {
    bool used = i < sample.envelope.size();
    out.U16Le(used ? sample.envelope[i].tick : 0);
    out.U16Le(used ? sample.envelope[i].level : 0);
  }
}

// Relative note and finetune (1/128 semitone) that make the tracker's C-4 sound at the right pitch.
void Tuning(const Sample& sample, int& relative, int& finetune) {
  double semitones = 12.0 * std::log2(sample.rate / 8363.0) + (60.0 - sample.root);
  // Works in whole 1/128 semitones, so both parts add up exactly. For rate 22050 and root 60 the
  // 16.78 semitones become 2148 steps: relative note 17 and finetune -28. Rounding to the nearest
  // semitone keeps finetune within -64 to 63.
  int steps = static_cast<int>(std::lround(semitones * 128.0));
  relative = static_cast<int>(std::floor(steps / 128.0 + 0.5));
  finetune = steps - relative * 128;
  if (relative < -96 || relative > 95) throw std::invalid_argument("XM sample tuning out of range");
}

void WriteSampleHeader(ByteWriter& out, const Sample& sample) {
  int scale = sample.sixteenBit ? 2 : 1;
  out.U32Le(static_cast<std::uint32_t>(sample.pcm.size() * scale));
  out.U32Le(static_cast<std::uint32_t>(sample.loopStart * scale));
  out.U32Le(static_cast<std::uint32_t>(sample.loopLength * scale));
  out.U8(sample.volume);
  int relative = 0, finetune = 0;
  Tuning(sample, relative, finetune);
  out.U8(finetune);
  out.U8((sample.loopLength > 0 ? 1 : 0) | (sample.sixteenBit ? 0x10 : 0));
  out.U8(sample.panning);
  out.U8(relative);
  out.U8(0);
  out.Text(sample.name, 22);
}

void WriteInstrument(ByteWriter& out, const Sample& sample) {
  out.U32Le(kInstrumentHeaderSize);
  out.Text(sample.name, 22);
  out.U8(0);
  out.U16Le(1);
  out.U32Le(kSampleHeaderSize);
  out.Zeros(96);  // every key plays the one sample
  WriteEnvelope(out, sample);
  out.Zeros(48);  // no panning envelope
  out.U8(static_cast<int>(sample.envelope.size()));
  out.U8(0);
  // A sustain point of -1 is stored as 0; the type byte below then leaves out the sustain bit, so
  // the 0 has no effect.
  out.U8(sample.sustainPoint < 0 ? 0 : sample.sustainPoint);
  out.Zeros(5);  // no envelope loops, no panning sustain
  int envelopeType = sample.envelope.empty() ? 0 : (1 | (sample.sustainPoint >= 0 ? 2 : 0));
  out.U8(envelopeType);
  out.U8(0);
  out.Zeros(4);  // no auto-vibrato
  out.U16Le(sample.fadeout);
  out.Zeros(22);
  WriteSampleHeader(out, sample);
}

void WriteSampleData(ByteWriter& out, const Sample& sample) {
  int previous = 0;
  for (std::int16_t value : sample.pcm) {
    int current = sample.sixteenBit ? value : value >> 8;
    // XM stores differences starting from 0: 100, 300, 250 become 100, 200, -50. A loader sums
    // them modulo the sample width, so only the low bits of a larger jump matter.
    int delta = current - previous;
    previous = current;
    if (sample.sixteenBit)
      out.U16Le(delta);
    else
      out.U8(delta);
  }
}

}  // namespace

std::size_t XmSampleBytes(const Sample& sample) { return sample.pcm.size() * (sample.sixteenBit ? 2 : 1); }

std::vector<std::uint8_t> WriteXm(const Song& song) {
  if (song.orders.empty() || song.orders.size() > 256 || song.patterns.empty() || song.channels > 32)
    throw std::invalid_argument("song does not fit an XM module");
  ByteWriter out;
  WriteHeader(out, song);
  for (const Pattern& pattern : song.patterns) WritePattern(out, pattern);
  for (const Sample& sample : song.samples) {
    WriteInstrument(out, sample);
    WriteSampleData(out, sample);
  }
  return out.Take();
}

}  // namespace assetgen::music
