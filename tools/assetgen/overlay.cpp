// The painted frame: a slate-and-pewter plate lit from the upper left. A height field (bevels,
// the window's moulding, the button recess, the title plate, rivets, two rose windows) is shaded
// per pixel; the scene window is the key colour RGB(248, 8, 248), outside the outline is black.
#include <cmath>
#include <vector>

#include "tools/assetgen/assets.h"
#include "tools/assetgen/encode.h"
#include "tools/assetgen/frame_shape.h"
#include "tools/assetgen/glyphs.h"
#include "tools/assetgen/noise.h"

namespace assetgen {
namespace {

// Builds the frame bitmap in several passes over every pixel. MakeOverlayBmp first samples Height
// into an array, with the amount of rose glass beside it, because ShadePixel takes its slopes from
// neighbouring entries and needs the field complete. Colour comes next, with StainedGlass blended
// in where glass is above zero, and then the title. The last pass overwrites the window with the
// key and the outside with black, so nothing painted earlier can tint those two flat colours.
constexpr std::uint32_t kWindowKey = 0xF808F8u;
constexpr float kRoseY = 88, kRoseRadius = 27;
constexpr float kRoseX[2] = {92, kFrameWidth - 92.f};

// Half-ellipse profile: 1 at centre, falling to 0 at halfWidth on either side. The window
// moulding, with centre 10 and half width 9, starts at distance 1, peaks at 10 and ends at 19.
float Bump(float d, float centre, float halfWidth) {
  const float t = (d - centre) / halfWidth;
  return t * t >= 1 ? 0.f : std::sqrt(1 - t * t);
}

// Distance inside the rounded rectangle (positive inside).
float RectInside(float x, float y, float x0, float y0, float x1, float y1) {
  return std::min(std::min(x - x0, x1 - x), std::min(y - y0, y1 - y));
}

float RivetHeight(float x, float y) {
  float h = 0;
  for (float ry = 236; ry <= 620; ry += 48) {
    h = std::max(h, 2.5f * Bump(std::hypot(x - 35, y - ry), 0, 4.5f));
    h = std::max(h, 2.5f * Bump(std::hypot(x - (kFrameWidth - 35), y - ry), 0, 4.5f));
  }
  // Steps of 48 from 80 stop at 512, which gives ten rivets along the bottom. Taking the maximum
  // instead of a sum keeps overlapping bumps from piling up.
  for (float rx = 80; rx <= 516; rx += 48) h = std::max(h, 2.5f * Bump(std::hypot(x - rx, y - 670), 0, 4.5f));
  return h;
}

// Rose window tracery: a ring, six spokes and a hub, raised like lead cames.
float RoseHeight(float x, float y, float& glass) {
  glass = 0;
  for (float cx : kRoseX) {
    const float r = std::hypot(x - cx, y - kRoseY);
    if (r > kRoseRadius + 4) continue;
    const float angle = std::atan2(y - kRoseY, x - cx);
    // sin(3 * angle) is zero at six directions 60 degrees apart, and near one of them the product
    // is about three times the distance to the spoke. The half width of 1.5 used below is
    // therefore about half a pixel.
    const float spoke = std::fabs(std::sin(3 * angle)) * r;
    const float tracery = std::max({Bump(r, kRoseRadius - 1, 2.2f), Bump(r, 11, 1.6f), Bump(spoke, 0, 1.5f) * (r > 11 ? 1.f : 0.f)});
    if (r < kRoseRadius - 2) glass = 1 - SmoothStep(0.f, 0.6f, tracery);
    return -3.f * SmoothStep(kRoseRadius + 3, kRoseRadius - 1, r) + 3.5f * tracery;  // sunk, with raised cames
  }
  return 0;
}

float Height(float x, float y, float& glass) {
  // Both distances grow into the metal, outer from the outline inwards and window from the opening
  // outwards, hence the changed sign.
  const float outer = OuterDistance(x, y), window = -WindowDistance(x, y);
  float h = 6 * SmoothStep(0, 9, outer);
  h += 3.5f * Bump(window, 10, 9) - 5 * SmoothStep(4, 0, window);
  h -= 1.6f * Bump(outer, 15, 1.4f);
  const float recess = RectInside(x, y, kStripLeft - 6, kStripTop - 6, kStripRight + 6, kStripBottom + 6);
  h -= 4 * SmoothStep(-1, 3, recess);
  const float plate = RectInside(x, y, 178, 44, 418, 106);
  h += 2.5f * SmoothStep(-1, 3, plate);
  h += RivetHeight(x, y);
  h += RoseHeight(x, y, glass);
  return h;
}

Rgb StainedGlass(float x, float y) {
  for (float cx : kRoseX) {
    const float r = std::hypot(x - cx, y - kRoseY);
    if (r > kRoseRadius) continue;
    // The sector borders fall on the spokes. An angle of exactly pi gives sector 6, which is even
    // like sector 0 and takes its colour.
    const int sector = static_cast<int>(std::floor((std::atan2(y - kRoseY, x - cx) + 3.14159265f) / (3.14159265f / 3)));
    const float glow = 1.1f - r / kRoseRadius * 0.6f;
    const Rgb colour = r < 11 ? Rgb{200, 160, 60} : (sector % 2 ? Rgb{150, 24, 36} : Rgb{36, 52, 160});
    return colour * glow;
  }
  return {};
}

Rgb Slate(float x, float y) {
  const float large = Fbm(x / 60, y / 60, 501, 4), grain = Fbm(x / 6, y / 6, 502, 2);
  const float v = 0.78f + 0.4f * large + 0.12f * grain;
  return Rgb{74, 82, 100} * v;
}

Rgb ShadePixel(const std::vector<float>& height, int x, int y) {
  auto h = [&](int px, int py) {
    px = std::clamp(px, 0, kFrameWidth - 1), py = std::clamp(py, 0, kFrameHeight - 1);
    return height[static_cast<std::size_t>(py) * kFrameWidth + px];
  };
  // Central differences give the slope per pixel; at the frame's border the clamp repeats the edge
  // sample.
  const float dx = (h(x + 1, y) - h(x - 1, y)) / 2, dy = (h(x, y + 1) - h(x, y - 1)) / 2;
  const float len = std::sqrt(dx * dx + dy * dy + 1);
  const float nx = -dx / len, ny = -dy / len, nz = 1 / len;
  const float lx = -0.55f, ly = -0.6f, lz = 0.58f;  // light from the upper left, in front
  const float diffuse = std::max(0.f, nx * lx + ny * ly + nz * lz);
  // The highlight uses the half vector between the light and a viewer straight ahead; 1.78 is its
  // length. Flat metal gives 1.58 / 1.78 = 0.89, which the power of 30 cuts to about 0.03, so only
  // tilted bevels gleam.
  const float specular = std::pow(std::max(0.f, (nx * lx + ny * ly + nz * (lz + 1)) / 1.78f), 30.f);
  const Rgb base = Slate(x, y);
  return base * (0.25f + 1.05f * diffuse) + Rgb{190, 205, 235} * (0.55f * specular);
}

void DrawTitle(Image& image) {
  TextStyle style;
  style.capTop = 0, style.baseline = 36, style.smallCapTop = 8;
  style.halfWidth = 3.4f, style.outline = 1.6f, style.advanceScale = 1.75f;
  const char* title = "ZAZODI";
  const int width = TextWidthIn(title, style);
  DrawText(image, kFrameWidth / 2 - width / 2, 57, title, style);
}

}  // namespace

Bytes MakeOverlayBmp() {
  std::vector<float> height(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
  std::vector<float> glass(height.size());
  for (int y = 0; y < kFrameHeight; ++y)
    for (int x = 0; x < kFrameWidth; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kFrameWidth + x;
      height[i] = Height(x + 0.5f, y + 0.5f, glass[i]);
    }
  Image image(kFrameWidth, kFrameHeight);
  for (int y = 0; y < kFrameHeight; ++y)
    for (int x = 0; x < kFrameWidth; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kFrameWidth + x;
      Rgb c = ShadePixel(height, x, y);
      // The glass covers at most 85 percent, so some of the relief's shading still shows through.
      if (glass[i] > 0) c = Lerp(c, StainedGlass(x + 0.5f, y + 0.5f), 0.85f * glass[i]);
      image.At(x, y) = c;
    }
  DrawTitle(image);
  for (int y = 0; y < kFrameHeight; ++y)
    for (int x = 0; x < kFrameWidth; ++x) {
      if (WindowDistance(x + 0.5f, y + 0.5f) > 0) image.At(x, y) = Unpack(kWindowKey);
      else if (!MaskInside(x, y)) image.At(x, y) = {};
      else image.At(x, y) = image.At(x, y) * RimFade(x, y);
    }
  return EncodeBmp8(image, {0x000000u, kWindowKey});
}

}  // namespace assetgen
