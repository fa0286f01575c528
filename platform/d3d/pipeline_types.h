// The plain records that join the device's stages: the vertex stage (transform, lighting, fog)
// fills ClipVertex, the clip stage turns them into ScreenVertex, triangle setup turns three of
// those into a TriangleSetup, and the rasterizer only fills TriangleSetups under a PixelState.
#pragma once

#include <cstdint>

namespace d3d {

// Colours inside the pipeline: four floats in 0..1 (r, g, b, a) until the rasterizer packs them.
struct ColorF {
  float r = 0, g = 0, b = 0, a = 0;
};

// A vertex after transform and lighting, still in homogeneous clip space.
struct ClipVertex {
  float x = 0, y = 0, z = 0, w = 1;
  float u = 0, v = 0;
  ColorF diffuse;
  ColorF specular;  // a unused
  float fog = 1;    // 1 = no fog, 0 = full fog colour
};

// A vertex in pixels after the perspective divide and the viewport mapping.
struct ScreenVertex {
  float x = 0, y = 0, z = 0, rhw = 1;
  float u = 0, v = 0;
  ColorF diffuse;
  ColorF specular;
  float fog = 1;
};

// One attribute as a plane over the screen: value(x, y) = at0 + dx * (x - x0) + dy * (y - y0).
struct AttributePlane {
  float at0 = 0, dx = 0, dy = 0;
  float At(float x, float y) const { return at0 + dx * x + dy * y; }  // x, y relative to the origin
};

// The interpolated attributes of a triangle, in the order the span stages read them.
enum Attribute : int {
  kAttrZ,
  kAttrRhw,
  kAttrUOverW,
  kAttrVOverW,
  kAttrDiffuseR,
  kAttrDiffuseG,
  kAttrDiffuseB,
  kAttrDiffuseA,
  kAttrSpecularR,
  kAttrSpecularG,
  kAttrSpecularB,
  kAttrFog,
  kAttributeCount
};

// One edge as an integer function of the pixel position: inside when a * x + b * y + c >= 0.
// The top-left fill rule is already folded into c.
struct EdgeFunction {
  std::int64_t a = 0, b = 0, c = 0;
};

// A triangle ready for filling: edges, bounding box in pixels (inclusive) and attribute planes
// whose origin is the box's top-left pixel (minX, minY): small offsets keep depth precise.
// Pixel (x, y) is sampled at its integer coordinates, as the device's convention has it.
struct TriangleSetup {
  EdgeFunction edges[3];
  int minX = 0, minY = 0, maxX = -1, maxY = -1;
  // The last row at or above the vertex in the middle (in y). A triangle has two edges on one side:
  // the rows down to this one are bounded by the upper of them, the rows below by the lower.
  int middleRow = 0;
  AttributePlane planes[kAttributeCount];
};

// A block of the target that one thread fills at a time: pixels x0 <= x < x1, y0 <= y < y1.
struct TileRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

}  // namespace d3d
