// SONG3, "Tin Heart": a tiny chip-style loop in E minor: single-cycle waves, arpeggiated chords,
// a noise drum, all in under 8 KB.
#include "tools/assetgen/music/composer.h"
#include "tools/assetgen/music/fit.h"
#include "tools/assetgen/music/songs.h"

namespace assetgen::music {
namespace {

// Builds a small four-channel loop as a MOD file of a few kilobytes. Little sample data is needed:
// the tones are single waves that the player loops, a chord is one held note with an arpeggio
// effect, and one noise sample serves as both snare and tick. ComposeSection writes a section's
// four bars into one pattern, ComposeSong3 gathers patterns, order list and samples, and
// MakeSong3Mod fits the result to its size and writes it.
enum Channel { kDrums, kBass, kLead, kArp, kChannels };
enum Instrument { iKick = 1, iNoise, iTriangle, iPulse, iSquare };
constexpr int kBar = 16;
constexpr double kChipRate = 16574.2;
constexpr std::size_t kSong3Bytes = 7760;

struct Section {
  Chord chords[4];
  bool lead, drums;
  std::uint32_t seed;
};

constexpr Chord Em{52, true}, C{60, false}, G{55, false}, D{62, false}, Am{57, true}, B{59, false};

const Section kSections[] = {
    {{Em, C, G, D}, false, true, 3},   // groove alone
    {{Em, C, G, D}, true, true, 4},    // tune
    {{Am, Em, C, B}, true, true, 6},   // answer
    {{C, D, Em, Em}, true, false, 4},  // drop-out
    {{Am, B, Em, B}, true, true, 9},   // turnaround
};

void WriteDrums(Pattern& p, int bar) {
  Pen drums(p, kDrums);
  for (int r = 0; r < kBar; r += 2) {
    int at = bar * kBar + r;
    // One noise sample gives two sounds: note 71 plays it 11 semitones above its root, nearly 1.9
    // times as fast, so the tick is shorter than the hit on note 60.
    if (r % 8 == 0)
      drums.Note(at, 60, iKick);
    else if (r % 8 == 4)
      drums.Note(at, 60, iNoise, 48);
    else
      drums.Note(at, 71, iNoise, 14);  // the top of the period table: a short tick
  }
}

void WriteBassAndArp(Pattern& p, const Chord& chord, int bar) {
  Pen bass(p, kBass), arp(p, kArp);
  int at = bar * kBar;
  int root = chord.root - 12;
  for (int r = 0; r < kBar; r += 4) bass.Note(at + r, r == 8 ? root + 12 : root, iTriangle);
  arp.Note(at, chord.root, iSquare, 20);
  // Effect 0 with a parameter cycles through the note and two offsets, one per tick: on Em, 0x37
  // gives 52, 55 and 59. A player arpeggiates only rows that carry the effect, so it is repeated
  // on each row after the first.
  for (int r = 1; r < kBar; ++r) arp.Effect(at + r, 0x0, chord.minor ? 0x37 : 0x47);
}

void WriteLead(Pattern& p, const MinorScale& scale, const Section& s, const Motif& motif, int bar) {
  Pen lead(p, kLead);
  for (const MotifNote& n : motif) {
    int row = bar * kBar + n.row;
    lead.Note(row, MelodyNote(scale, s.chords[bar], s.chords[bar].root, n.step), iPulse);
    if (n.length >= 4) lead.Effect(row + 2, 0x4, 0x43);
  }
}

Pattern ComposeSection(const Section& s, bool first) {
  Pattern p(64, kChannels);
  MinorScale scale(52);
  Rng rng(s.seed);
  Motif call = MakeMotif(rng, kBar, 2);
  Motif answer = MakeMotif(rng, kBar, 2);
  for (int bar = 0; bar < 4; ++bar) {
    if (s.drums) WriteDrums(p, bar);
    WriteBassAndArp(p, s.chords[bar], bar);
    if (s.lead) WriteLead(p, scale, s, bar % 2 ? answer : call, bar);
  }
  if (first) {
    // Speed 5 at 125 beats per minute: a tenth of a second per row.
    p.At(0, kBass).effect = 0xF;
    // A value below 32 sets ticks per row, so the tempo stays at the 125 a MOD starts with.
    p.At(0, kBass).param = 5;
  }
  return p;
}

Sample Named(Sample sample, const char* name, int volume) {
  sample.name = name;
  sample.volume = volume;
  return sample;
}

Song ComposeSong3() {
  Song song;
  song.title = SongTitle(2);
  song.channels = kChannels;
  int index = 0;
  for (const Section& s : kSections) song.patterns.push_back(ComposeSection(s, index++ == 0));
  song.orders = {0, 1, 2, 1, 3, 4, 1, 2, 3, 4};
  // In the order of the Instrument enum. At the same rate a 64-sample wave sounds an octave below
  // a 32-sample one, which suits the bass.
  song.samples = {
      Named(MakeKick(kChipRate / 2, 0.06), "kick", 64),
      Named(MakeChipNoise(600, kChipRate, 12), "noise", 40),
      Named(MakeChipWave("triangle", 64, kChipRate), "triangle", 56),
      Named(MakeChipWave("pulse", 32, kChipRate), "pulse", 36),
      Named(MakeChipWave("square", 32, kChipRate), "square", 30),
  };
  return song;
}

}  // namespace
}  // namespace assetgen::music

namespace assetgen {

std::vector<std::uint8_t> MakeSong3Mod() {
  using namespace music;
  Song song = ComposeSong3();
  // The noise tail takes up the remaining bytes as silence.
  FitToSize(song, iNoise - 1, iNoise - 1, kSong3Bytes, 1, [](const Song& s) { return WriteMod(s); });
  return WriteMod(song);
}

}  // namespace assetgen
