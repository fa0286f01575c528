// Where the demo draws what on its 596 x 692 client area, as the end-to-end tests look for it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "demo/main_form.h"
#include "picture.h"

namespace e2e {

inline constexpr int kClientWidth = 596;
inline constexpr int kClientHeight = 692;

// The six image buttons, from the demo's own table; a button is hit strictly inside its rectangle.
struct DemoButton {
  Rect area;
  std::string_view normalImage, hoverImage;  // "IMAGE" resources
  int CentreX() const { return area.x + area.width / 2; }
  int CentreY() const { return area.y + area.height / 2; }
};
inline constexpr std::array<std::string_view, 12> kButtonImages = {"BTN1A", "BTN1B", "BTN2A", "BTN2B", "BTN3A", "BTN3B",
                                                                   "BTN4A", "BTN4B", "BTN5A", "BTN5B", "BTN6A", "BTN6B"};
constexpr DemoButton ButtonOf(const demo::TImageButton& b) {
  return {{b.Left, b.Top, b.Width, b.Height}, kButtonImages[static_cast<std::size_t>(b.ImageA)],
          kButtonImages[static_cast<std::size_t>(b.ImageB)]};
}
inline constexpr std::array<DemoButton, 6> kButtons = {
    ButtonOf(demo::kButtonTable[0]), ButtonOf(demo::kButtonTable[1]), ButtonOf(demo::kButtonTable[2]),
    ButtonOf(demo::kButtonTable[3]), ButtonOf(demo::kButtonTable[4]), ButtonOf(demo::kButtonTable[5])};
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
