// Comparing a captured frame with its reference picture within a tolerance, and saying where and
// by how much they differ.
#pragma once

#include <cstddef>
#include <string>

#include "picture.h"

namespace e2e {

struct Tolerance {
  int roundingLevels;           // a channel this close to the reference counts as rounding
  double maxRoundedFraction;    // of all pixels, at most this many may show rounding
  double maxChangedFraction;    // of all pixels, at most this many may differ by more
};

struct Difference {
  bool sizeMatches = true;
  std::size_t pixels = 0;   // pixels compared
  std::size_t rounded = 0;  // differing by 1 .. roundingLevels in their largest channel
  std::size_t changed = 0;  // differing by more
  int maxLevels = 0;        // the largest channel difference anywhere
  Rect changedBox{0, 0, 0, 0};  // the box around the changed pixels

  bool Within(const Tolerance& t) const;
  std::string Describe() const;
};

Difference Compare(const Picture& reference, const Picture& actual, int roundingLevels);

// The reference darkened, with every differing pixel marked: red where changed, yellow where rounded.
Picture DifferencePicture(const Picture& reference, const Picture& actual, int roundingLevels);

}  // namespace e2e
