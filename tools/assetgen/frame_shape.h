// The outline of the painted frame, shared by the overlay and the shaper's mask so that the two
// always agree: a tall plate with rounded lower corners under a flat pointed (gothic) arch, and the
// scene window inside it, arched the same way.
#pragma once

namespace assetgen {

inline constexpr int kFrameWidth = 596;
inline constexpr int kFrameHeight = 692;
// The button strip of the demo lies at y 117..159 between x 125 and 468.
inline constexpr int kStripLeft = 125, kStripTop = 117, kStripRight = 468, kStripBottom = 159;

// Signed distance in pixels to the outer outline: positive inside the window shape.
float OuterDistance(float x, float y);
// Signed distance to the scene window's edge: positive inside the window (where the scene shows).
float WindowDistance(float x, float y);
// Whether the mask counts pixel (x, y) as inside: the outline, with the arch's rim dithered.
bool MaskInside(int x, int y);
// How much of the frame's colour the overlay keeps at (x, y), matching the dithered rim (0..1).
float RimFade(int x, int y);

}  // namespace assetgen
