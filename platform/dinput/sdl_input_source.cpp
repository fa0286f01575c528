// Device state from SDL: the keyboard by scan code, the pointer, and the first joystick.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/dinput/dinput.h"

namespace dinput {
namespace {

// SDL scan codes (USB usages) and the DIK codes (set-1 scan codes) of the same keys.
constexpr std::pair<SDL_Scancode, BYTE> kKeyCodes[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58}, {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC},
};

// SDL axes run -32768..32767, the original platform's 0..65535.
LONG Axis(SDL_Joystick* joystick, int axis) {
  // Adding 32768 takes -32768 to 0, 0 to 32768 and 32767 to 65535. An axis the stick does not have
  // reads 32767, near the middle, so it looks centred and not pushed to one end.
  return axis < SDL_JoystickNumAxes(joystick) ? SDL_JoystickGetAxis(joystick, axis) + 32768 : 32767;
}

// Each step of 45 degrees adds 4500, so right-down, three steps from north, is 13500. The default
// covers the centred hat and any combination that names no direction.
DWORD PointOfView(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return 0xFFFFFFFF;
  }
}

// Keeps the joystick subsystem and one open handle between calls. HasJoystick does the starting,
// opening, closing and refreshing; ReadJoystick only copies values out and uses joystick_ without
// a check, so HasJoystick must have returned true just before it.
class SdlInputSource : public InputSource {
 public:
  ~SdlInputSource() override {
    // The handle belongs to the subsystem, so it is closed first. SDL counts subsystem starts, so
    // the quit below undoes only the start made by this object.
    if (joystick_) SDL_JoystickClose(joystick_);
    if (joystickStarted_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  void ReadKeyboard(BYTE (&keys)[256]) override {
    // Keys that are not in the table stay 0, as do all of them if SDL returns no state.
    std::fill(std::begin(keys), std::end(keys), 0);
    int count = 0;
    // SDL owns this array and updates it as events are pumped, so key changes appear only while
    // the program's event loop runs.
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (const auto& [scancode, dik] : kKeyCodes)
      if (state && scancode < count && state[scancode]) keys[dik] = 0x80;
  }

  MouseReading ReadMouse() override {
    MouseReading reading;
    int x = 0, y = 0;
    // Desktop coordinates, not window ones, so motion is still seen when the pointer is outside
    // the window.
    Uint32 buttons = SDL_GetGlobalMouseState(&x, &y);
    reading.x = x;
    reading.y = y;
    // The order left, right, middle is the one DirectInput programs expect; SDL itself numbers the
    // middle button before the right one, so a plain loop over SDL's button numbers would swap
    // them.
    const Uint32 masks[4] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK, SDL_BUTTON_X1MASK};
    for (int i = 0; i < 4; ++i) reading.buttons[i] = (buttons & masks[i]) != 0;
    return reading;
  }

  bool HasJoystick() override {
    // The flag turns true only on success, so a failed start is tried again on the next call.
    if (!joystickStarted_) joystickStarted_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (!joystickStarted_) return false;
    // Refreshes the attachment state as well as the axes, hats and buttons that a following
    // ReadJoystick copies, without depending on the event loop.
    SDL_JoystickUpdate();
    // A handle whose stick was unplugged is dropped before the open below, so another stick can
    // take over within the same call.
    if (joystick_ && !SDL_JoystickGetAttached(joystick_)) {
      SDL_JoystickClose(joystick_);
      joystick_ = nullptr;
    }
    // Device 0 is only looked at when no handle is open; a stick in use is kept for as long as it
    // stays attached.
    if (!joystick_ && SDL_NumJoysticks() > 0) joystick_ = SDL_JoystickOpen(0);
    return joystick_ != nullptr;
  }

  void ReadJoystick(DIJOYSTATE& state) override {
    // Axes are matched by position alone: SDL axis 0 goes to lX, axis 3 to lRx.
    LONG* axes[6] = {&state.lX, &state.lY, &state.lZ, &state.lRx, &state.lRy, &state.lRz};
    for (int i = 0; i < 6; ++i) *axes[i] = Axis(joystick_, i);
    for (int i = 0; i < 4; ++i)
      state.rgdwPOV[i] = i < SDL_JoystickNumHats(joystick_) ? PointOfView(SDL_JoystickGetHat(joystick_, i)) : 0xFFFFFFFF;
    // The record has room for 32 buttons. A stick with 40 loses the last 8; with 10, entries 10 to
    // 31 keep what the caller put there.
    int buttons = std::min(32, SDL_JoystickNumButtons(joystick_));
    for (int i = 0; i < buttons; ++i) state.rgbButtons[i] = SDL_JoystickGetButton(joystick_, i) ? 0x80 : 0;
  }

 private:
  bool joystickStarted_ = false;
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace

std::shared_ptr<InputSource> MakeSdlInputSource() { return std::make_shared<SdlInputSource>(); }

}  // namespace dinput
