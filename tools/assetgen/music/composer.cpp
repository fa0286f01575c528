// Music-theory helpers shared by the composers.
#include "tools/assetgen/music/composer.h"

#include <algorithm>

namespace assetgen::music {
namespace {
// Turns scale degrees into pitches, draws motifs from the random generator and writes notes into
// pattern cells. Pitches are semitone numbers; this table holds the offsets of the seven degrees
// within an octave.
constexpr int kMinorSteps[7] = {0, 2, 3, 5, 7, 8, 10};

// Rounds down, where plain division rounds towards zero: -1 / 7 must give octave -1, not 0.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

int MinorScale::Note(int degree) const {
  int octave = FloorDiv(degree, 7);
  // With tonic 50, degree -1 is octave -1, step 6: 50 - 12 + 10 = 48.
  return tonic_ + 12 * octave + kMinorSteps[degree - 7 * octave];
}

int MinorScale::DegreeOf(int pitch) const {
  // Searches three octaves down and four up; a pitch outside that range or the scale falls back to
  // degree 0.
  for (int degree = -21; degree < 28; ++degree)
    if (Note(degree) == pitch) return degree;
  return 0;
}

int MelodyNote(const MinorScale& scale, const Chord& chord, int base, int step) {
  int note = scale.Note(scale.DegreeOf(base) + step);
  int tonic = scale.Tonic() % 12;
  bool dominantMajor = !chord.minor && chord.root % 12 == (tonic + 7) % 12;
  // With tonic 50 and a major chord on 57, note 60 becomes 61.
  if (dominantMajor && note % 12 == (tonic + 10) % 12) ++note;
  return note;
}

Motif MakeMotif(Rng& rng, int barRows, int density) {
  // Rhythm: a note on the first row, then gaps of 2, 4 or 6 rows (shorter when dense).
  Motif motif;
  int row = 0;
  int step = 2 * rng.Below(3);  // start on a chord tone
  while (row < barRows) {
    int gap = 2 * (1 + rng.Below(density > 1 ? 2 : 3));
    // Cuts the last note at the bar's end.
    gap = std::min(gap, barRows - row);
    bool strong = row % 8 == 0;
    if (strong) {
      int tones[3] = {0, 2, 4};
      int best = tones[0];
      for (int tone : tones)
        if (std::abs(tone - step) < std::abs(best - step)) best = tone;
      // Only tone 0 can jump an octave, to step 7.
      step = rng.Below(4) == 0 ? best + 7 * (best < 2 ? 1 : 0) : best;
    } else {
      step += rng.Below(2) ? 1 : -1;
    }
    motif.push_back({row, gap, step});
    row += gap;
  }
  return motif;
}

Cell& Pen::Note(int row, int note, int instrument, int volume) {
  Cell& cell = pattern_.At(row, channel_);
  cell.note = note;
  cell.instrument = instrument;
  cell.volume = volume;
  return cell;
}

Cell& Pen::Off(int row) {
  Cell& cell = pattern_.At(row, channel_);
  cell.note = kKeyOff;
  return cell;
}

Cell& Pen::Effect(int row, int effect, int param) {
  Cell& cell = pattern_.At(row, channel_);
  cell.effect = effect;
  cell.param = param;
  return cell;
}

}  // namespace assetgen::music
