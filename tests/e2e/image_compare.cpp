// Comparing a captured frame with its reference picture within a tolerance.
#include "image_compare.h"

#include <algorithm>
#include <cstdlib>

namespace e2e {
namespace {

// The casts to int come before the subtraction, since an unsigned difference would wrap when b's
// channel is the larger. 0x102030 against 0x152030 gives 5, from red; the top byte is ignored.
int LargestChannelDifference(std::uint32_t a, std::uint32_t b) {
  int largest = 0;
  for (int shift : {0, 8, 16}) largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return largest;
}

// The first point replaces the box, because stretching the initial all-zero box would drag the
// picture's origin into it.
void Grow(Rect& box, bool first, int x, int y) {
  if (first) {
    box = {x, y, 1, 1};
    return;
  }
  // The exclusive far edges are taken before x and y move, as the old width counts from the old
  // corner: {5, 5, 1, 1} grown to (3, 5) becomes {3, 5, 3, 1}.
  const int right = std::max(box.x + box.width, x + 1), bottom = std::max(box.y + box.height, y + 1);
  box.x = std::min(box.x, x);
  box.y = std::min(box.y, y);
  box.width = right - box.x;
  box.height = bottom - box.y;
}

}  // namespace

bool Difference::Within(const Tolerance& t) const {
  // The limits scale with the picture: 0.01 of 596 x 692 pixels is 4124.32, so 4124 rounded pixels
  // pass and 4125 fail.
  const double total = static_cast<double>(std::max<std::size_t>(pixels, 1));
  return sizeMatches && static_cast<double>(rounded) <= t.maxRoundedFraction * total &&
         static_cast<double>(changed) <= t.maxChangedFraction * total;
}

std::string Difference::Describe() const {
  if (!sizeMatches) return "the picture's size differs from the reference";
  std::string text = std::to_string(rounded) + " of " + std::to_string(pixels) + " pixels differ slightly, " +
                     std::to_string(changed) + " by more; largest channel difference " + std::to_string(maxLevels);
  if (changed > 0)
    text += "; changed pixels within x " + std::to_string(changedBox.x) + ".." + std::to_string(changedBox.x + changedBox.width - 1) +
            ", y " + std::to_string(changedBox.y) + ".." + std::to_string(changedBox.y + changedBox.height - 1);
  return text;
}

Difference Compare(const Picture& reference, const Picture& actual, int roundingLevels) {
  Difference d;
  // On a mismatch the counts stay zero, so sizeMatches alone has to make Within fail.
  if (reference.width != actual.width || reference.height != actual.height || reference.rgb.size() != actual.rgb.size()) {
    d.sizeMatches = false;
    return d;
  }
  d.pixels = reference.rgb.size();
  for (int y = 0; y < reference.height; ++y)
    for (int x = 0; x < reference.width; ++x) {
      const int levels = LargestChannelDifference(reference.At(x, y), actual.At(x, y));
      d.maxLevels = std::max(d.maxLevels, levels);
      if (levels == 0) continue;
      if (levels <= roundingLevels) {
        ++d.rounded;
        continue;
      }
      // Grow must run before the increment: a count of zero is what marks the first changed pixel.
      Grow(d.changedBox, d.changed == 0, x, y);
      ++d.changed;
    }
  return d;
}

Picture DifferencePicture(const Picture& reference, const Picture& actual, int roundingLevels) {
  Picture out = reference;
  if (reference.rgb.size() != actual.rgb.size()) return out;
  for (std::size_t i = 0; i < out.rgb.size(); ++i) {
    const int levels = LargestChannelDifference(reference.rgb[i], actual.rgb[i]);
    // Equal pixels drop to a quarter of their brightness; the mask removes bits shifted in from
    // the neighbouring channel, so 0x102030 becomes 0x04080C.
    if (levels > roundingLevels) out.rgb[i] = 0xFF0000;
    else if (levels > 0) out.rgb[i] = 0xFFFF00;
    else out.rgb[i] = (reference.rgb[i] >> 2) & 0x3F3F3F;
  }
  return out;
}

}  // namespace e2e
