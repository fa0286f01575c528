// SONG1, "Ashfall": a slow, moody D-minor piece for eight XM channels: drums, bass, a lead with
// its own echo, three pad voices, and bells in the quiet sections.
#include <stdexcept>

#include "tools/assetgen/music/composer.h"
#include "tools/assetgen/music/fit.h"
#include "tools/assetgen/music/songs.h"

namespace assetgen::music {
namespace {

// Composes the eight-channel song in code and returns it as XM bytes, aimed at a fixed size. Each
// entry of kSections becomes one 64-row pattern: ComposeSection goes through its four bars and has
// the drum, bass, pad, lead and bell functions write into their channels of the same Pattern.
// ComposeSong1 adds the order list and the synthesised samples. MakeSong1Xm composes twice, first
// to measure the file and then with a pad loop chosen to fill it.
enum Channel { kKick, kSnare, kBass, kLead, kEcho, kPad1, kPad2, kPad3, kChannels };
enum Instrument { iKick = 1, iSnare, iHat, iBass, iLead, iPad, iBell };
constexpr int kBar = 16;
constexpr double kRate = 22050.0;
constexpr std::size_t kSong1Bytes = 238924;

// One pattern's plan: a chord for each bar, and the parts that play. drums also selects the busy
// bass line, and lead moves the bells to another channel.
struct Section {
  Chord chords[4];
  bool drums, halfDrums, lead, bells;
  std::uint32_t seed;
};

constexpr Chord Dm{50, true}, Bb{58, false}, F{53, false}, C{48, false}, Gm{55, true}, A{57, false},
    Am{57, true};

// Sections with the same seed get the same motifs: the three with 21 share one tune, fitted to
// their own chords.
const Section kSections[] = {
    {{Dm, Bb, F, C}, false, false, false, true, 11},    // intro
    {{Dm, Bb, F, C}, true, false, true, false, 21},     // theme
    {{Dm, Bb, Gm, A}, true, false, true, false, 21},    // theme, turned towards the dominant
    {{Bb, C, Am, Dm}, true, false, true, false, 37},    // second theme
    {{Gm, C, F, A}, true, false, true, true, 37},       // second theme, with bells
    {{Gm, Am, Bb, A}, false, true, false, true, 53},    // break
    {{Dm, Bb, C, Dm}, true, false, true, true, 21},     // turnaround into the loop
};

void WriteDrums(Pattern& p, const Section& s, int bar) {
  Pen kick(p, kKick), snare(p, kSnare);
  int at = bar * kBar;
  if (s.halfDrums) {
    kick.Note(at, 60, iKick, 48);
    if (bar % 2) snare.Note(at + 8, 60, iSnare, 36);
    return;
  }
  kick.Note(at, 60, iKick, 60);
  kick.Note(at + 8, 60, iKick, 56);
  if (bar % 2) kick.Note(at + 10, 60, iKick, 40);
  snare.Note(at + 4, 60, iSnare, 52);
  snare.Note(at + 12, 60, iSnare, 52);
  // Hats share the snare's channel, so they skip rows 4 and 12, where the snare has just been
  // written.
  for (int r = 0; r < kBar; r += 2)
    if (r != 4 && r != 12) snare.Note(at + r, 60, iHat, r % 4 ? 22 : 34);
  // Must come after the hats: it replaces the hat on row 14 of the last bar with a light snare as
  // a fill.
  if (bar == 3) snare.Note(at + 14, 60, iSnare, 30);
}

void WriteBass(Pattern& p, const Chord& chord, int bar, bool busy) {
  Pen bass(p, kBass);
  int at = bar * kBar;
  // Roots from 55 up drop two octaves, lower ones a single octave, which keeps the bass between 31
  // and 41: Gm 55 becomes 31, F 53 becomes 41.
  int root = chord.root - 12 - (chord.root >= 55 ? 12 : 0);
  if (!busy) {
    bass.Note(at, root, iBass, 48);
    bass.Note(at + 10, root + 7, iBass, 36);
    return;
  }
  const int rows[] = {0, 4, 6, 8, 12, 14};
  const int offsets[] = {0, 0, 12, 0, 7, 10};
  for (int i = 0; i < 6; ++i) bass.Note(at + rows[i], root + offsets[i], iBass, i == 0 ? 56 : 44);
}

void WritePads(Pattern& p, const Chord& chord, int bar) {
  int voices[3] = {chord.Third() + 12, chord.Fifth() + 12, chord.root + 12};
  for (int v = 0; v < 3; ++v) {
    int note = voices[v];
    while (note > 74) note -= 12;
    Pen(p, kPad1 + v).Note(bar * kBar, note, iPad, 30);
  }
}

void WriteLead(Pattern& p, const MinorScale& scale, const Section& s, const Motif& motif, int bar) {
  Pen lead(p, kLead), echo(p, kEcho);
  for (const MotifNote& n : motif) {
    int row = bar * kBar + n.row;
    int note = MelodyNote(scale, s.chords[bar], s.chords[bar].root + 12, n.step);
    lead.Note(row, note, iLead, 44);
    if (n.length >= 4) lead.Off(row + n.length - 1);
    // A note on row 61 would echo on row 64, past the last row 63, so it gets no echo.
    if (row + 3 >= p.rows) continue;
    Cell& repeat = echo.Note(row + 3, note, iLead, 16);  // a quiet echo, panned to the left
    repeat.effect = 0x8;
    repeat.param = 0x30;
  }
}

void WriteBells(Pattern& p, const Chord& chord, int bar, bool withLead) {
  // The bells borrow the lead's channel when it is free, otherwise the echo's. ComposeSection
  // calls this after WriteLead, so a bell is written last where it meets an echo.
  Pen bell(p, withLead ? kEcho : kLead);
  int tones[4] = {chord.root + 24, chord.Third() + 24, chord.Fifth() + 24, chord.Third() + 36};
  for (int r = 0; r < kBar; r += 4) bell.Note(bar * kBar + r, tones[(r / 4 + bar) % 4], iBell, 24 + 4 * (r % 8 == 0));
}

Pattern ComposeSection(const Section& s) {
  Pattern p(64, kChannels);
  MinorScale scale(62);
  Rng rng(s.seed);
  Motif first = MakeMotif(rng, kBar, 1);
  Motif answer = MakeMotif(rng, kBar, 2);
  for (int bar = 0; bar < 4; ++bar) {
    if (s.drums || s.halfDrums) WriteDrums(p, s, bar);
    WriteBass(p, s.chords[bar], bar, s.drums);
    WritePads(p, s.chords[bar], bar);
    if (s.lead) WriteLead(p, scale, s, bar % 2 ? answer : first, bar);
    if (s.bells) WriteBells(p, s.chords[bar], bar, s.lead);
  }
  return p;
}

std::vector<Sample> Instruments(std::size_t padLoop) {
  std::vector<Sample> samples;
  Sample kick = MakeKick(kRate, 0.35);
  kick.name = "kick";
  Sample snare = MakeSnare(kRate, 0.3, 7);
  snare.name = "snare";
  Sample hat = MakeHat(kRate, 0.08, 9);
  hat.name = "hat";
  hat.sixteenBit = false;
  Sample bass = MakeLoopedTone({kRate, 36, 2048, 64, {1, 0.5, 0.33, 0.25, 0.2, 0.12, 0.08, 0.05}, {0}, 1, 0.9, 3});
  bass.name = "bass";
  bass.envelope = {{0, 64}, {8, 44}, {40, 36}};
  bass.sustainPoint = 2;
  bass.fadeout = 2048;
  Sample lead = MakeLoopedTone({kRate, 72, 4096, 32, {1, 0.05, 0.35, 0.03, 0.18, 0.02, 0.1}, {0}, 2, 0.9, 5});
  lead.name = "lead";
  lead.envelope = {{0, 0}, {2, 64}, {12, 50}, {60, 44}};
  lead.sustainPoint = 3;
  lead.fadeout = 1200;
  Sample pad = MakeLoopedTone({kRate, 60, padLoop, 0, {1, 0.6, 0.4, 0.25, 0.15, 0.1, 0.06}, {0}, 3, 0.8, 17});
  pad.name = "pad";
  pad.envelope = {{0, 0}, {30, 64}, {90, 52}};
  pad.sustainPoint = 2;
  pad.fadeout = 400;
  Sample bell = MakePluck({kRate, 84, 0.8, 3.5, {1, 0.15, 0.35, 0.05, 0.12}, 1.5, 0.8});
  bell.name = "bell";
  // The order must follow the Instrument enum, because a cell's instrument i plays samples[i - 1].
  for (Sample* s : {&kick, &snare, &hat, &bass, &lead, &pad, &bell}) samples.push_back(*s);
  return samples;
}

Song ComposeSong1(std::size_t padLoop) {
  Song song;
  song.title = SongTitle(0);
  song.channels = kChannels;
  song.speed = 6;
  // A tick lasts 2.5 / 96 seconds, so a row of 6 ticks takes 0.15625 s and a 64-row pattern 10 s.
  song.tempo = 96;
  for (const Section& s : kSections) song.patterns.push_back(ComposeSection(s));
  song.orders = {0, 1, 2, 3, 4, 1, 2, 5, 3, 4, 6};
  song.samples = Instruments(padLoop);
  return song;
}

}  // namespace
}  // namespace assetgen::music

namespace assetgen {

std::vector<std::uint8_t> MakeSong1Xm() {
  using namespace music;
  Song draft = ComposeSong1(1024);
  Song song = ComposeSong1(PadLoopForSize(WriteXm(draft).size(), draft.samples[iPad - 1], kSong1Bytes, 2));
  // A frame of the 16-bit pad costs two bytes and one of the 8-bit hat a single byte, so only the
  // hat can even out an odd difference.
  FitToSize(song, iPad - 1, iHat - 1, kSong1Bytes, 2, [](const Song& s) { return WriteXm(s); });
  return WriteXm(song);
}

}  // namespace assetgen
