// The scene's four JPEG textures, all seamless: wall concrete, graveyard ground, path gravel and
// headstone granite. Each pixel is a function of tiling noise, so the edges meet exactly.
#include "tools/assetgen/assets.h"
#include "tools/assetgen/encode.h"
#include "tools/assetgen/noise.h"

namespace assetgen {
namespace {

constexpr int kJpegQuality = 90;

// Noise over the whole texture with the given number of lattice cells across and down, tiling.
float TileFbm(int x, int y, int w, int h, int cellsX, int cellsY, std::uint32_t seed, int octaves) {
  return Fbm(static_cast<float>(x) * cellsX / w, static_cast<float>(y) * cellsY / h, seed, octaves, cellsX, cellsY);
}

// Ashlar blocks: two courses of 64 pixels each, the upper course offset by half a block.
Rgb ConcretePixel(int x, int y) {
  const int course = y / 32;
  const int bx = (x + (course % 2) * 32) % 128;
  const int inBlockX = bx % 64, inBlockY = y % 32;
  const int block = course * 2 + bx / 64;
  const float edge = static_cast<float>(std::min({inBlockX, 63 - inBlockX, inBlockY, 31 - inBlockY}));
  const float mortar = 1 - SmoothStep(0.5f, 2.5f, edge);
  const float grain = TileFbm(x, y, 128, 128, 16, 16, 11, 4);
  const float stain = TileFbm(x, y, 128, 128, 4, 4, 12, 3);
  const float tint = Unit(Hash(static_cast<std::uint32_t>(block) + 77u)) * 22 - 11;
  const float speck = Unit(Hash(x, y, 13)) > 0.97f ? -25.f : 0.f;
  float v = 118 + tint + (grain - 0.5f) * 50 + (stain - 0.5f) * 40 + speck;
  v -= SmoothStep(3, 0, edge) * 14;  // rounded, darker block edges
  const Rgb stone = {v * 0.96f, v * 0.98f, v * 1.04f};
  return Lerp(stone, Rgb{62, 62, 66}, mortar);
}

// Dark soil under patchy, dry grass: the patches come from coarse noise, the grass itself from
// fine isotropic noise and single bright blades, a few pebbles and fallen leaves on top.
Rgb GroundPixel(int x, int y) {
  const float soil = TileFbm(x, y, 256, 256, 8, 8, 21, 5);
  const float grassMask = SmoothStep(0.38f, 0.6f, TileFbm(x, y, 256, 256, 5, 5, 22, 4));
  const float fine = TileFbm(x, y, 256, 256, 64, 64, 23, 2);
  const Rgb earth = Rgb{70, 56, 44} * (0.55f + soil * 0.8f);
  Rgb grass = Lerp(Rgb{46, 62, 38}, Rgb{88, 100, 58}, fine) * (0.7f + 0.5f * soil);
  const std::uint32_t h = Hash(x, y, 24);
  if (Unit(h) > 0.93f) grass = grass * 1.35f;  // single lit blades
  Rgb c = Lerp(earth, grass, grassMask * (0.75f + 0.25f * fine));
  if (Unit(h) < 0.012f) c = Lerp(c, Rgb{118, 90, 58}, 0.7f);        // fallen leaves and twigs
  else if (Unit(Hash(h)) < 0.01f) c = Lerp(c, Rgb{130, 128, 120}, 0.6f);  // pebbles
  return c;
}

// Gravel: cells of pebbles, each with its own shade and a soft rim.
Rgb SandPixel(int x, int y) {
  float nearest = 1e9f, second = 1e9f;
  std::uint32_t id = 0;
  constexpr int kCells = 8;
  for (int cy = -1; cy <= kCells; ++cy)
    for (int cx = -1; cx <= kCells; ++cx) {
      const std::uint32_t h = Hash((cx + kCells) % kCells, (cy + kCells) % kCells, 31);
      const float px = (cx + 0.15f + 0.7f * Unit(h)) * 8, py = (cy + 0.15f + 0.7f * Unit(Hash(h))) * 8;
      const float d = std::hypot(px - x, py - y);
      if (d < nearest) second = nearest, nearest = d, id = h;
      else if (d < second) second = d;
    }
  const float rim = SmoothStep(0, 2.5f, second - nearest);
  const float shade = 0.75f + 0.5f * Unit(Hash(id));
  const float fine = TileFbm(x, y, 64, 64, 16, 16, 32, 2);
  const Rgb pebble = Rgb{150, 140, 122} * (shade * (0.85f + 0.3f * fine));
  return Lerp(Rgb{70, 64, 56}, pebble, rim);
}

Rgb StonePixel(int x, int y) {
  const float base = TileFbm(x, y, 167, 283, 6, 10, 41, 5);
  const float veins = std::fabs(TileFbm(x, y, 167, 283, 3, 5, 42, 4) - 0.5f);
  const float lichen = SmoothStep(0.62f, 0.75f, TileFbm(x, y, 167, 283, 8, 14, 43, 4));
  const float speck = Unit(Hash(x, y, 44));
  float v = 128 + (base - 0.5f) * 60 - SmoothStep(0.05f, 0.0f, veins) * 35;
  if (speck > 0.93f) v += 22;
  if (speck < 0.05f) v -= 26;
  const Rgb granite = {v * 0.95f, v * 0.97f, v * 1.02f};
  return Lerp(granite, Rgb{128, 136, 92} * (0.8f + base * 0.4f), lichen * 0.7f);
}

Bytes Texture(int w, int h, Rgb (*pixel)(int, int)) {
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.At(x, y) = pixel(x, y);
  return EncodeJpeg(image, kJpegQuality);
}

}  // namespace

Bytes MakeConcreteJpeg() { return Texture(128, 128, ConcretePixel); }
Bytes MakeGroundJpeg() { return Texture(256, 256, GroundPixel); }
Bytes MakeSandJpeg() { return Texture(64, 64, SandPixel); }
Bytes MakeStoneJpeg() { return Texture(167, 283, StonePixel); }

}  // namespace assetgen
