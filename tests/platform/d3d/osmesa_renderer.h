// An agreement scene drawn by OSMesa's fixed-function GL, as an independent second opinion on our
// device. The GL state is set up to follow the device's conventions where GL can express them
// (pixel centres, depth range, winding, fog distance, local viewer, separate specular); lights
// whose D3D behaviour GL cannot reproduce (a spot's soft edge, a range that cuts the scene off,
// no attenuation at all) are refused with std::invalid_argument rather than drawn differently.
#pragma once

#include <cstdint>
#include <vector>

#include "agreement_scene.h"

namespace d3d::testing {

// Draws `scene` into a fresh width x height context (8-bit RGBA colour, 16-bit depth, dithering
// off) and returns the picture as 8-bit RGB rows, top row first. Throws std::runtime_error when
// OSMesa cannot make a context or GL reports an error.
std::vector<std::uint8_t> RenderWithOsMesa(const AgreementScene& scene, int width, int height);

// The projection handed to GL for the device's `projection`: depth 0..1 becomes GL's -1..1, and
// the picture moves by half a pixel right and down, because GL samples pixel (x, y) at
// (x + 0.5, y + 0.5) where the device samples it at (x, y).
D3DMATRIX GlProjection(const D3DMATRIX& projection, int width, int height);

}  // namespace d3d::testing
