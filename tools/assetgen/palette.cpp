// Median cut: boxes of distinct colours (weighted by pixel count) are split at the median of their
// widest channel until the palette is full; each box contributes its weighted mean.
#include "tools/assetgen/palette.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace assetgen {
namespace {

// Turns an image into palette indices while keeping the caller's fixed colours exact. Quantize
// counts the distinct colours, leaves out the fixed ones, and has MedianCut group the rest into
// boxes whose Mean values follow the fixed entries in the palette. A second pass over the pixels
// gives fixed colours their own index and sends each other colour through Nearest once,
// remembering the answer.
struct Entry {
  std::uint32_t colour;
  std::uint32_t count;
};
using Box = std::vector<Entry>;

// Channel 0 is red, 1 green and 2 blue: for 0xF808F8, channel 1 is 0x08.
int Channel(std::uint32_t c, int ch) { return (c >> (16 - 8 * ch)) & 255; }

// Widest channel of the box and its extent.
std::pair<int, int> WidestChannel(const Box& box) {
  int best = 0, bestRange = -1;
  for (int ch = 0; ch < 3; ++ch) {
    int lo = 255, hi = 0;
    for (const Entry& e : box) lo = std::min(lo, Channel(e.colour, ch)), hi = std::max(hi, Channel(e.colour, ch));
    // Only a strictly larger extent wins, so ties go to red before green before blue.
    if (hi - lo > bestRange) best = ch, bestRange = hi - lo;
  }
  return {best, bestRange};
}

std::vector<Box> MedianCut(Box all, std::size_t wanted) {
  std::vector<Box> boxes;
  if (!all.empty()) boxes.push_back(std::move(all));
  while (boxes.size() < wanted) {
    std::size_t pick = boxes.size();
    int pickRange = 0, pickChannel = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].size() < 2) continue;
      const auto [ch, range] = WidestChannel(boxes[i]);
      if (range > pickRange) pick = i, pickRange = range, pickChannel = ch;
    }
    // No box holds two different colours any more, so the image needs fewer entries than wanted.
    if (pick == boxes.size()) break;
    Box& box = boxes[pick];
    std::sort(box.begin(), box.end(), [&](const Entry& a, const Entry& b) {
      const int ca = Channel(a.colour, pickChannel), cb = Channel(b.colour, pickChannel);
      // Breaking ties by the whole colour makes the order, and so the palette, independent of how
      // the library sorts equal elements.
      return ca != cb ? ca < cb : a.colour < b.colour;
    });
    std::uint64_t total = 0, half = 0;
    for (const Entry& e : box) total += e.count;
    std::size_t cut = 1;
    // The cut stays between 1 and size - 1, so neither half is empty. Counts 1, 5, 2, 2 total 10:
    // one entry holds 1, two hold 6, and 12 >= 10 stops at cut 2.
    for (; cut < box.size() - 1; ++cut) {
      half += box[cut - 1].count;
      if (2 * half >= total) break;
    }
    Box upper(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end());
    // Shrink the box before the push_back below, which may reallocate boxes and leave this
    // reference dangling.
    box.resize(cut);
    boxes.push_back(std::move(upper));
  }
  return boxes;
}

std::uint32_t Mean(const Box& box) {
  double sum[3] = {0, 0, 0}, n = 0;
  for (const Entry& e : box) {
    for (int ch = 0; ch < 3; ++ch) sum[ch] += static_cast<double>(Channel(e.colour, ch)) * e.count;
    n += e.count;
  }
  std::uint32_t c = 0;
  for (int ch = 0; ch < 3; ++ch) c |= static_cast<std::uint32_t>(sum[ch] / n + 0.5) << (16 - 8 * ch);
  return c;
}

// The search starts at first, past the fixed colours, so a colour that is merely close to black or
// the key never becomes it. Equal distances keep the lower index.
int Nearest(const std::vector<std::uint32_t>& palette, std::size_t first, std::uint32_t c) {
  int best = static_cast<int>(first);
  long bestDist = -1;
  for (std::size_t i = first; i < palette.size(); ++i) {
    long d = 0;
    for (int ch = 0; ch < 3; ++ch) {
      const long diff = Channel(palette[i], ch) - Channel(c, ch);
      d += diff * diff;
    }
    if (bestDist < 0 || d < bestDist) best = static_cast<int>(i), bestDist = d;
  }
  return best;
}

}  // namespace

IndexedImage Quantize(const Image& image, const std::vector<std::uint32_t>& fixedColours) {
  std::map<std::uint32_t, std::uint32_t> counts;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) ++counts[image.Packed(x, y)];
  Box rest;
  for (const auto& [colour, count] : counts)
    if (std::find(fixedColours.begin(), fixedColours.end(), colour) == fixedColours.end()) rest.push_back({colour, count});
  IndexedImage out;
  out.palette = fixedColours;
  // The indices are bytes, so fixed and computed colours share 256 places: two fixed colours leave
  // 254 boxes.
  for (const Box& box : MedianCut(std::move(rest), 256 - fixedColours.size())) out.palette.push_back(Mean(box));
  std::unordered_map<std::uint32_t, std::uint8_t> lookup;
  for (std::size_t i = 0; i < fixedColours.size(); ++i) lookup[fixedColours[i]] = static_cast<std::uint8_t>(i);
  out.indices.reserve(static_cast<std::size_t>(image.Width()) * image.Height());
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const std::uint32_t c = image.Packed(x, y);
      auto it = lookup.find(c);
      if (it == lookup.end()) it = lookup.emplace(c, static_cast<std::uint8_t>(Nearest(out.palette, fixedColours.size(), c))).first;
      out.indices.push_back(it->second);
    }
  }
  return out;
}

}  // namespace assetgen
