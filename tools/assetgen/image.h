// The generator's working picture: floating-point RGB (0-255 per channel), plus the few drawing
// helpers every asset needs. Nothing here is random: any variation comes from noise.h.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgb {
  float r = 0, g = 0, b = 0;
  Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
  Rgb operator-(Rgb o) const { return {r - o.r, g - o.g, b - o.b}; }
  Rgb operator*(float k) const { return {r * k, g * k, b * k}; }
  Rgb operator*(Rgb o) const { return {r * o.r / 255.f, g * o.g / 255.f, b * o.b / 255.f}; }
};

inline Rgb Lerp(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float SmoothStep(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
// Packs to 0x00RRGGBB with rounding and clamping.
inline std::uint32_t Pack(Rgb c) {
  auto q = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.f, 255.f))); };
  return (q(c.r) << 16) | (q(c.g) << 8) | q(c.b);
}
inline Rgb Unpack(std::uint32_t v) {
  return {static_cast<float>((v >> 16) & 255), static_cast<float>((v >> 8) & 255), static_cast<float>(v & 255)};
}

class Image {
 public:
  Image(int width, int height, Rgb fill = {}) : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height, fill) {}
  int Width() const { return w_; }
  int Height() const { return h_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  Rgb& At(int x, int y) { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  const Rgb& At(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  // Blends colour c over pixel (x, y) with coverage a; points outside are ignored.
  void Blend(int x, int y, Rgb c, float a) {
    if (Inside(x, y) && a > 0) At(x, y) = Lerp(At(x, y), c, Clamp01(a));
  }
  std::uint32_t Packed(int x, int y) const { return Pack(At(x, y)); }

 private:
  int w_, h_;
  std::vector<Rgb> px_;
};

// Distance from point p to the segment a-b.
inline float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  const float t = len2 > 0 ? Clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0.f;
  const float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace assetgen
