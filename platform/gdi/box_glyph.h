// Box-drawing glyphs of the "Terminal" font, built from the weights of their four arms.
#pragma once

#include "platform/gdi/terminal_font.h"

namespace gdi {

// Arm weights: 0 none, 1 single line, 2 double line. Every arm reaches its cell edge, so
// neighbouring cells join without gaps.
Glyph BoxGlyph(int up, int down, int left, int right);

}  // namespace gdi
