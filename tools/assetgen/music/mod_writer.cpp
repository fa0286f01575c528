// Writes a composed song as a 4-channel, 31-sample "M.K." module: Amiga periods, 8-bit samples.
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/assetgen/music/byte_writer.h"
#include "tools/assetgen/music/module.h"

namespace assetgen::music {
namespace {

// Serialises a song in the fixed order of the format: title, 31 sample headers, order list, tag,
// patterns, then sample data. Tuning turns each sample's rate and root into a semitone shift, used
// by Period to look up notes, and a finetune stored in the header. Whatever the format cannot hold
// raises an exception instead of being altered.
constexpr int kSampleSlots = 31;
// Periods of octaves 1-3 at finetune 0; index 12 (period 428) plays a sample at 8287 Hz.
constexpr std::array<int, 36> kPeriods = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                                          428, 404, 381, 360, 340, 320, 302, 285, 269, 254, 240, 226,
                                          214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};
constexpr double kRateAtIndex12 = 3546895.0 / 428.0;

// Whole semitones between a MIDI pitch and its period-table index, and the finetune (1/8
// semitone) that corrects the rest: a property of the sample, the same for all its notes.
struct ModTuning {
  int shift;
  int finetune;
};

ModTuning Tuning(const Sample& sample) {
  // A sample at the reference rate with root 60 gives -48, so note 60 lands on index 12, period
  // 428.
  double offset = 12.0 * std::log2(sample.rate / kRateAtIndex12) - sample.root + 12.0;
  int shift = static_cast<int>(std::lround(offset));
  // The remainder is at most half a semitone either way, so the finetune stays within -4 to 4.
  int finetune = static_cast<int>(std::lround((offset - shift) * 8.0));
  return {shift, finetune};
}

int Period(const Song& song, const Cell& cell) {
  if (cell.note == kNoNote) return 0;
  // A key-off has no counterpart here, and without an instrument there is no sample to take the
  // shift from.
  if (cell.note == kKeyOff || cell.instrument == 0) throw std::invalid_argument("MOD notes need an instrument");
  int index = cell.note + Tuning(song.samples.at(cell.instrument - 1)).shift;
  if (index < 0 || index >= static_cast<int>(kPeriods.size())) throw std::invalid_argument("MOD note " + std::to_string(cell.note) + " of sample " + std::to_string(cell.instrument) + " is out of the period table");
  return kPeriods[index];
}

void WriteSampleHeader(ByteWriter& out, const Sample* sample) {
  if (!sample) {
    out.Zeros(22);
    out.U16Be(0);
    out.U8(0);
    out.U8(0);
    out.U16Be(0);
    // Lengths count 16-bit words, and a loop of one word means no loop.
    out.U16Be(1);
    return;
  }
  // 131070 bytes are 65535 words, the most a 16-bit length can hold.
  if (sample->pcm.size() % 2 || sample->loopStart % 2 || sample->loopLength % 2 || sample->pcm.size() > 131070)
    throw std::invalid_argument("MOD samples are whole words of at most 128 KB");
  out.Text(sample->name, 22);
  out.U16Be(static_cast<int>(sample->pcm.size() / 2));
  // A negative finetune is stored as a four-bit two's complement value: -3 becomes 13.
  out.U8(Tuning(*sample).finetune & 0x0F);
  out.U8(sample->volume);
  out.U16Be(static_cast<int>(sample->loopStart / 2));
  out.U16Be(sample->loopLength ? static_cast<int>(sample->loopLength / 2) : 1);
}

void WriteCell(ByteWriter& out, const Song& song, const Cell& cell) {
  int period = Period(song, cell);
  int effect = cell.effect;
  int param = cell.param;
  if (cell.volume != kNoVolume) {
    // Volume is written as effect C, so it takes the cell's only effect column.
    if (effect != 0 || param != 0) throw std::invalid_argument("MOD cell with both a volume and an effect");
    effect = 0xC;
    param = cell.volume;
  }
  // The instrument number is split around the period. Instrument 18 (0x12) with period 428 (0x1AC)
  // and effect C gives 0x11, 0xAC, 0x2C, then the parameter.
  out.U8((cell.instrument & 0xF0) | (period >> 8));
  out.U8(period & 0xFF);
  out.U8(((cell.instrument & 0x0F) << 4) | effect);
  out.U8(param);
}

}  // namespace

std::vector<std::uint8_t> WriteMod(const Song& song) {
  if (song.channels != 4 || song.samples.size() > kSampleSlots || song.orders.empty() || song.orders.size() > 128)
    throw std::invalid_argument("song does not fit a 4-channel MOD module");
  ByteWriter out;
  out.Text(song.title, 20);
  for (int i = 0; i < kSampleSlots; ++i)
    WriteSampleHeader(out, i < static_cast<int>(song.samples.size()) ? &song.samples[i] : nullptr);
  out.U8(static_cast<int>(song.orders.size()));
  out.U8(127);
  for (int i = 0; i < 128; ++i) out.U8(i < static_cast<int>(song.orders.size()) ? song.orders[i] : 0);
  out.Text("M.K.", 4);
  for (const Pattern& pattern : song.patterns) {
    if (pattern.rows != 64) throw std::invalid_argument("MOD patterns have 64 rows");
    for (const Cell& cell : pattern.cells) WriteCell(out, song, cell);
  }
  // Sample data follows in header order with nothing in between, so a reader finds each sample by
  // adding up the header lengths. Only the high byte of each 16-bit value is kept, still signed.
  for (const Sample& sample : song.samples)
    for (std::int16_t value : sample.pcm) out.U8(value >> 8);
  return out.Take();
}

}  // namespace assetgen::music
