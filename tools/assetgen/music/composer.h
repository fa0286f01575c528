// Music-theory helpers shared by the three composers: chords, scales, motifs, and a pen that
// writes notes into patterns.
#pragma once

#include <vector>

#include "tools/assetgen/music/module.h"
#include "tools/assetgen/music/synth.h"

namespace assetgen::music {

struct Chord {
  int root;    // MIDI pitch class anchor, e.g. 50 for D3
  bool minor;
  int Third() const { return root + (minor ? 3 : 4); }
  int Fifth() const { return root + 7; }
};

// A natural minor scale on a tonic; degree 0 is the tonic, negative degrees go down.
class MinorScale {
 public:
  explicit MinorScale(int tonic) : tonic_(tonic) {}
  int Note(int degree) const;
  // The degree of a chord's root in this scale (chords are built on scale notes).
  int DegreeOf(int pitch) const;
  int Tonic() const { return tonic_; }

 private:
  int tonic_;
};

// The melody note a scale step above a chord's root (in the octave of base), with the raised
// leading tone under the major dominant chord, as harmonic minor does.
int MelodyNote(const MinorScale& scale, const Chord& chord, int base, int step);

// One note of a motif: where it starts inside a bar, how many rows it lasts, which scale step
// above the chord's root it takes.
struct MotifNote {
  int row;
  int length;
  int step;
};
using Motif = std::vector<MotifNote>;

// A bar-long melodic idea drawn from a seed: strong rows land on chord tones (steps 0, 2, 4),
// the others walk by step.
Motif MakeMotif(Rng& rng, int barRows, int density);

class Pen {
 public:
  Pen(Pattern& pattern, int channel) : pattern_(pattern), channel_(channel) {}
  Cell& Note(int row, int note, int instrument, int volume = kNoVolume);
  Cell& Off(int row);
  Cell& Effect(int row, int effect, int param);

 private:
  Pattern& pattern_;
  int channel_;
};

}  // namespace assetgen::music
