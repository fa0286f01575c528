// SONG2, "Gloam": an A-minor piece for four MOD channels: drums, bass, a lead (bells in the quiet
// sections) and a pad that plays whole chords from two long chord samples.
#include "tools/assetgen/music/composer.h"
#include "tools/assetgen/music/fit.h"
#include "tools/assetgen/music/songs.h"

namespace assetgen::music {
namespace {

// Builds the four-channel song and returns it as MOD bytes of a target size. ComposeSection turns
// each entry of kSections into a 64-row pattern, one chord per bar; drum hits take turns on one
// channel, the bells use the lead's when no lead plays, and a single pad note sounds a whole
// sampled chord. The first pattern also carries speed and tempo for the song, so it has to come
// first in the order list. MakeSong2Mod composes a draft to measure the file, then splits the free
// bytes between the two chord samples.
enum Channel { kDrums, kBass, kLead, kPad, kChannels };
enum Instrument { iKick = 1, iSnare, iHat, iBass, iLead, iPadMinor, iPadMajor, iBell };
constexpr int kBar = 16;
constexpr double kLowRate = 8287.1;
constexpr double kHighRate = 16574.2;
constexpr std::size_t kSong2Bytes = 286752;

struct Section {
  Chord chords[4];
  bool drums, halfDrums, lead;
  std::uint32_t seed;
};

constexpr Chord Am{57, true}, F{53, false}, C{60, false}, G{55, false}, Em{52, true}, Dm{50, true},
    E{52, false};

const Section kSections[] = {
    {{Am, F, C, G}, false, false, false, 5},    // intro: pads and bells
    {{Am, F, C, G}, true, false, true, 8},      // theme
    {{Am, F, Dm, E}, true, false, true, 8},     // theme, towards the dominant
    {{F, G, Em, Am}, true, false, true, 13},    // second theme
    {{Dm, Em, F, E}, true, false, true, 13},    // second theme, rising
    {{F, G, Am, Am}, false, true, false, 29},   // break
    {{Dm, E, Am, Am}, true, false, true, 8},    // cadence into the loop
};

void WriteDrums(Pattern& p, const Section& s, int bar) {
  Pen drums(p, kDrums);
  int at = bar * kBar;
  if (s.halfDrums) {
    drums.Note(at, 60, iKick);
    drums.Note(at + 8, 60, iHat, 24);
    return;
  }
  const int kinds[kBar / 2] = {iKick, iHat, iSnare, iHat, iKick, iKick, iSnare, iHat};
  for (int i = 0; i < kBar / 2; ++i) {
    int kind = kinds[i];
    // The last hit of the pattern, row 14 of bar 3, turns from hat to snare as a fill.
    if (bar == 3 && i == 7) kind = iSnare;
    drums.Note(at + 2 * i, 60, kind, kind == iHat ? 28 : kNoVolume);
  }
}

void WriteBass(Pattern& p, const Chord& chord, int bar, bool busy) {
  Pen bass(p, kBass);
  int at = bar * kBar;
  // Brings the roots into 33 to 43: Am 57 drops two octaves to 33, G 55 one octave to 43.
  int root = chord.root - 12 - (chord.root >= 57 ? 12 : 0);
  bass.Note(at, root, iBass);
  if (!busy) return;
  bass.Note(at + 6, root, iBass, 40);
  bass.Note(at + 8, root + 12, iBass, 44);
  bass.Note(at + 12, root + 7, iBass, 40);
  bass.Note(at + 14, root + 10, iBass, 36);
}

void WriteLead(Pattern& p, const MinorScale& scale, const Section& s, const Motif& motif, int bar) {
  Pen lead(p, kLead);
  for (const MotifNote& n : motif) {
    int row = bar * kBar + n.row;
    lead.Note(row, MelodyNote(scale, s.chords[bar], s.chords[bar].root, n.step), iLead);
    if (n.length >= 4) lead.Effect(row + 1, 0x4, 0x34);  // a gentle vibrato on held notes
    // A MOD has no key-off, so a cell with volume 0 ends the note; a 6-row note from row 0 falls
    // silent on row 5.
    if (n.length >= 6) lead.Note(row + n.length - 1, kNoNote, 0, 0);
  }
}

void WriteBells(Pattern& p, const Chord& chord, int bar) {
  Pen bell(p, kLead);
  int tones[4] = {chord.root + 12, chord.Third() + 12, chord.Fifth(), chord.Third()};
  for (int r = 0; r < kBar; r += 4) bell.Note(bar * kBar + r, tones[(r / 4 + bar) % 4], iBell, r % 8 ? 30 : 40);
}

Pattern ComposeSection(const Section& s, bool first) {
  Pattern p(64, kChannels);
  MinorScale scale(57);
  Rng rng(s.seed);
  Motif call = MakeMotif(rng, kBar, 1);
  Motif answer = MakeMotif(rng, kBar, 2);
  for (int bar = 0; bar < 4; ++bar) {
    if (s.drums || s.halfDrums) WriteDrums(p, s, bar);
    WriteBass(p, s.chords[bar], bar, s.drums);
    // The chord comes from the sample, so the note only transposes it: root 57 plays it as
    // synthesised, F at 53 plays it four semitones lower.
    Pen(p, kPad).Note(bar * kBar, s.chords[bar].root, s.chords[bar].minor ? iPadMinor : iPadMajor);
    if (s.lead)
      WriteLead(p, scale, s, bar % 2 ? answer : call, bar);
    else
      WriteBells(p, s.chords[bar], bar);
  }
  if (first) {
    // A MOD has no header speed: the first row sets speed 6 and 110 beats per minute.
    p.At(0, kPad).effect = 0xF;
    // Effect 0xF takes values below 32 as ticks per row and higher ones as tempo, so the two
    // settings need a cell each.
    p.At(0, kPad).param = 6;
    p.At(0, kBass).effect = 0xF;
    p.At(0, kBass).param = 110;
  }
  return p;
}

Sample Named(Sample sample, const char* name, int volume) {
  sample.name = name;
  sample.volume = volume;
  return sample;
}

// Listed in the order of the Instrument enum. The pads differ in one chord offset, 3 or 4
// semitones for the minor or major third.
std::vector<Sample> Instruments(std::size_t padLoop) {
  const std::vector<double> padHarmonics{1, 0.5, 0.33, 0.2, 0.12, 0.08};
  return {
      Named(MakeKick(kHighRate, 0.3), "kick", 64),
      Named(MakeSnare(kHighRate, 0.25, 3), "snare", 50),
      Named(MakeHat(kHighRate, 0.06, 4), "hat", 40),
      Named(MakeLoopedTone({kLowRate, 45, 1024, 32, {1, 0.6, 0.4, 0.25, 0.15, 0.1}, {0}, 1, 0.95, 6}), "bass", 52),
      Named(MakeLoopedTone({kHighRate, 69, 6000, 48, {1, 0.1, 0.4, 0.05, 0.2, 0.03, 0.1}, {0}, 2, 0.9, 7}),
            "lead", 44),
      Named(MakeLoopedTone({kHighRate, 57, padLoop, 2000, padHarmonics, {-12, 0, 3, 7}, 2, 0.9, 8}), "pad minor",
            34),
      Named(MakeLoopedTone({kHighRate, 57, padLoop, 2000, padHarmonics, {-12, 0, 4, 7}, 2, 0.9, 9}), "pad major",
            34),
      Named(MakePluck({kHighRate, 69, 0.9, 3.0, {1, 0.2, 0.4, 0.1, 0.15}, 1.2, 0.85}), "bell", 48),
  };
}

Song ComposeSong2(std::size_t padLoop) {
  Song song;
  song.title = SongTitle(1);
  song.channels = kChannels;
  int index = 0;
  for (const Section& s : kSections) song.patterns.push_back(ComposeSection(s, index++ == 0));
  song.orders = {0, 1, 2, 3, 4, 1, 2, 5, 3, 6};
  song.samples = Instruments(padLoop);
  return song;
}

}  // namespace
}  // namespace assetgen::music

namespace assetgen {

std::vector<std::uint8_t> MakeSong2Mod() {
  using namespace music;
  Song draft = ComposeSong2(1024);
  const Sample& pad = draft.samples[iPadMinor - 1];
  // Both chord samples share the room; the fitting then tops up the minor one.
  std::size_t room = PadLoopForSize(WriteMod(draft).size() - draft.samples[iPadMajor - 1].pcm.size(), pad,
                                    kSong2Bytes, 1);
  // room is the loop that one pad alone could have. Two pads also need a second attack, so each
  // loop gets half of room less half the attack: with room 200000 and an attack of 2000 it is
  // 99000, and twice 2000 + 99000 equals 2000 + 200000.
  Song song = ComposeSong2(room / 2 - pad.loopStart / 2);
  FitToSize(song, iPadMinor - 1, iHat - 1, kSong2Bytes, 1, [](const Song& s) { return WriteMod(s); });
  return WriteMod(song);
}

}  // namespace assetgen
