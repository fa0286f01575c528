// Window messages, hit-test answers, virtual keys and shift states: the vocabulary between the
// message loop, forms and the components that hook a form's window procedure.
#pragma once

#include <cstdint>

namespace app {

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

struct TMessage {
  std::uint32_t Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

constexpr std::uint32_t WM_MOVE = 0x0003;
constexpr std::uint32_t WM_SIZE = 0x0005;
constexpr std::uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr std::uint32_t WM_PAINT = 0x000F;
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_ERASEBKGND = 0x0014;
constexpr std::uint32_t WM_NCHITTEST = 0x0084;
constexpr std::uint32_t WM_EXITSIZEMOVE = 0x0232;

constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;

// lParam of WM_NCHITTEST: screen x in the low word, screen y in the high word.
constexpr LPARAM MakePointParam(int x, int y) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) | static_cast<std::uint32_t>(x & 0xFFFF));
}
constexpr unsigned LowWord(LPARAM v) { return static_cast<unsigned>(v) & 0xFFFFu; }
constexpr unsigned HighWord(LPARAM v) { return (static_cast<unsigned>(v) >> 16) & 0xFFFFu; }

// Virtual key codes the family meets.
using TKey = std::uint16_t;
constexpr TKey VK_BACK = 8;
constexpr TKey VK_TAB = 9;
constexpr TKey VK_RETURN = 13;
constexpr TKey VK_SHIFT = 16;
constexpr TKey VK_CONTROL = 17;
constexpr TKey VK_MENU = 18;
constexpr TKey VK_ESCAPE = 27;
constexpr TKey VK_SPACE = 32;
constexpr TKey VK_LEFT = 37;
constexpr TKey VK_UP = 38;
constexpr TKey VK_RIGHT = 39;
constexpr TKey VK_DOWN = 40;

// TShiftState: modifier keys and mouse buttons held.
using TShiftState = std::uint8_t;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;
constexpr TShiftState ssLeft = 8;
constexpr TShiftState ssRight = 16;
constexpr TShiftState ssMiddle = 32;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

}  // namespace app
