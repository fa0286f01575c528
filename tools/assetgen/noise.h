// Deterministic noise for the procedural assets: an integer hash (no library random generator,
// whose sequences may differ between platforms), value noise that can tile, and fractal sums.
#pragma once

#include <cmath>
#include <cstdint>

namespace assetgen {

inline std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}
inline std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  return Hash(static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ Hash(static_cast<std::uint32_t>(y) + seed * 0x85EBCA77u));
}
// A value in [0, 1) from a hash.
inline float Unit(std::uint32_t h) { return static_cast<float>(h >> 8) / 16777216.f; }

// A small sequential generator for placing things (graves, branches, stars).
class Sequence {
 public:
  explicit Sequence(std::uint32_t seed) : state_(seed) {}
  float Next() { return Unit(Hash(state_++ * 0x27d4eb2fu + 0x165667b1u)); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
  int Pick(int count) { return static_cast<int>(Next() * count) % count; }

 private:
  std::uint32_t state_;
};

// Value noise at (x, y) in lattice units; with periods > 0 the lattice wraps so the noise tiles.
inline float ValueNoise(float x, float y, std::uint32_t seed, int periodX = 0, int periodY = 0) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = x - fx, ty = y - fy;
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  auto at = [&](int cx, int cy) {
    if (periodX > 0) cx = ((cx % periodX) + periodX) % periodX;
    if (periodY > 0) cy = ((cy % periodY) + periodY) % periodY;
    return Unit(Hash(cx, cy, seed));
  };
  const float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Fractal sum of octaves, in about [0, 1]. Each octave doubles the frequency (and the period).
inline float Fbm(float x, float y, std::uint32_t seed, int octaves, int periodX = 0, int periodY = 0) {
  float sum = 0, amplitude = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * ValueNoise(x, y, seed + 101u * o, periodX, periodY);
    norm += amplitude;
    x *= 2, y *= 2, amplitude *= 0.5f;
    periodX *= 2, periodY *= 2;
  }
  return sum / norm;
}

}  // namespace assetgen
