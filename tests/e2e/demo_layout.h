// Where the demo draws what on its 596 x 692 client area, as the end-to-end tests look for it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "picture.h"

namespace e2e {

inline constexpr int kClientWidth = 596;
inline constexpr int kClientHeight = 692;

// The six image buttons. The demo fills its table inside the form's unit (main_form.cpp, with no
// header to include), so the rectangles are repeated here; a button is hit strictly inside them.
struct DemoButton {
  Rect area;
  std::string_view normalImage, hoverImage;  // "IMAGE" resources
  int CentreX() const { return area.x + area.width / 2; }
  int CentreY() const { return area.y + area.height / 2; }
};
inline constexpr std::array<DemoButton, 6> kButtons = {{
    {{125, 117, 116, 42}, "BTN1A", "BTN1B"},  // open the text viewer
    {{241, 117, 108, 42}, "BTN2A", "BTN2B"},  // next song
    {{349, 117, 119, 42}, "BTN3A", "BTN3B"},  // credits, then exit
    {{125, 117, 132, 42}, "BTN4A", "BTN4B"},  // back to the scroller
    {{257, 117, 75, 42}, "BTN5A", "BTN5B"},   // scroll the text up
    {{332, 117, 136, 42}, "BTN6A", "BTN6B"},  // scroll the text down
}};
enum ButtonIndex { kReadNfo = 0, kNextSong = 1, kCredits = 2, kBack = 3, kScrollUp = 4, kScrollDown = 5 };

inline constexpr std::uint32_t kOverlayKey = 0xF808F8;  // where the scene shows through the frame
inline constexpr std::uint32_t kButtonKey = 0xFF00FF;   // transparent parts of the button images
inline constexpr std::uint32_t kNfoTextColour = 0xC8C8D7;
inline constexpr std::uint32_t kFontKey = 0x000000;
inline constexpr int kTitleTop = 352;

// The middle of the frame's window, clear of the frame's curved edges: the text viewer's lines
// cross it whatever the wave does.
inline constexpr Rect kTextBand = {57, 200, 493, 400};
// The frame's window as a whole box (the overlay's key decides which of its points are scene).
inline constexpr Rect kSceneBox = {40, 170, 516, 490};

}  // namespace e2e
