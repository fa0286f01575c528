// DirectInput devices over an input source.
#include "platform/dinput/input_device.h"

#include <cstring>

namespace dinput {

// Turns readings from the shared input source into the state records a program asks for. The order
// of calls is SetDataFormat, Acquire, then GetDeviceState; format and cooperative level cannot
// change while the device is acquired. Mouse positions become motion by comparing each reading
// with the one before. The cooperative level is checked and stored, but no reading depends on it.
HRESULT InputDevice::QueryInterface(REFIID iid, void** object) {
  if (!object) return win::E_POINTER;
  if (iid == IID_IDirectInputDevice7A || iid == win::IID_IUnknown) {
    AddRef();
    *object = static_cast<IDirectInputDevice7A*>(this);
    return DI_OK;
  }
  *object = nullptr;
  return DIERR_NOINTERFACE;
}

// Both the format's data size and the caller's buffer size must equal this value, which is what
// makes the casts in GetDeviceState fit the buffer.
DWORD InputDevice::StateSize() const {
  switch (kind_) {
    case DeviceKind::Keyboard:
      return 256;
    case DeviceKind::Mouse:
      return sizeof(DIMOUSESTATE);
    case DeviceKind::Joystick:
      return sizeof(DIJOYSTATE);
  }
  return 0;
}

HRESULT InputDevice::SetDataFormat(const DIDATAFORMAT* format) {
  if (!format) return DIERR_INVALIDPARAM;
  if (acquired_) return DIERR_ACQUIRED;
  // Only the device's standard format is understood (see the data formats in dinput.h).
  if (format->dwSize != DIDATAFORMAT_SIZE || format->dwObjSize != DIOBJECTDATAFORMAT_SIZE ||
      format->dwDataSize != StateSize())
    return DIERR_INVALIDPARAM;
  // A comparison, not a bit test: neither flag (0) and both together (0x3) are refused.
  if (format->dwFlags != DIDF_ABSAXIS && format->dwFlags != DIDF_RELAXIS) return DIERR_INVALIDPARAM;
  formatFlags_ = format->dwFlags;
  formatSet_ = true;
  return DI_OK;
}

HRESULT InputDevice::SetCooperativeLevel(HWND window, DWORD flags) {
  if (acquired_) return DIERR_ACQUIRED;
  bool exclusive = flags & DISCL_EXCLUSIVE, shared = flags & DISCL_NONEXCLUSIVE;
  bool foreground = flags & DISCL_FOREGROUND, background = flags & DISCL_BACKGROUND;
  // Exactly one flag of each pair is required: 0x5 (exclusive, foreground) passes, 0x3 fails.
  if (!window || exclusive == shared || foreground == background) return DIERR_INVALIDPARAM;
  if (flags & ~(DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND)) return DIERR_INVALIDPARAM;
  // As on the original platform, nobody may hold the keyboard exclusively in the background.
  if (kind_ == DeviceKind::Keyboard && exclusive && background) return DIERR_UNSUPPORTED;
  level_ = flags;
  return DI_OK;
}

HRESULT InputDevice::Acquire() {
  if (!formatSet_) return DIERR_INVALIDPARAM;
  if (acquired_) return win::S_FALSE;
  if (kind_ == DeviceKind::Joystick && !source_->HasJoystick()) return DIERR_INPUTLOST;
  acquired_ = true;
  // The position at this moment is the baseline, so movement made before the acquire does not show
  // up in the first reading.
  if (kind_ == DeviceKind::Mouse) lastMouse_ = source_->ReadMouse();
  mouseX_ = mouseY_ = 0;
  return DI_OK;
}

HRESULT InputDevice::Unacquire() {
  if (!acquired_) return win::S_FALSE;
  acquired_ = false;
  return DI_OK;
}

HRESULT InputDevice::Poll() { return acquired_ ? DI_OK : DIERR_NOTACQUIRED; }

// Each call uses up the motion since the previous one. From a baseline x of 100, readings of 110
// and 105 give 10 and -5 on relative axes, but 10 and 5 on absolute ones.
void InputDevice::ReadMouse(DIMOUSESTATE& state) {
  MouseReading now = source_->ReadMouse();
  LONG dx = now.x - lastMouse_.x, dy = now.y - lastMouse_.y;
  lastMouse_ = now;
  mouseX_ += dx;
  mouseY_ += dy;
  bool relative = formatFlags_ == DIDF_RELAXIS;
  state.lX = relative ? dx : mouseX_;
  state.lY = relative ? dy : mouseY_;
  state.lZ = 0;
  for (int i = 0; i < 4; ++i) state.rgbButtons[i] = now.buttons[i] ? 0x80 : 0;
}

HRESULT InputDevice::GetDeviceState(DWORD size, void* data) {
  if (!data || size != StateSize()) return DIERR_INVALIDPARAM;
  if (!acquired_) return DIERR_NOTACQUIRED;
  switch (kind_) {
    case DeviceKind::Keyboard:
      source_->ReadKeyboard(*static_cast<BYTE(*)[256]>(data));
      return DI_OK;
    case DeviceKind::Mouse:
      ReadMouse(*static_cast<DIMOUSESTATE*>(data));
      return DI_OK;
    case DeviceKind::Joystick:
      if (!source_->HasJoystick()) {
        // Later calls now give DIERR_NOTACQUIRED until the program acquires the device again.
        acquired_ = false;
        return DIERR_INPUTLOST;
      }
      // The SDL source leaves the sliders and any buttons the stick lacks untouched, so they need
      // a defined value first.
      std::memset(data, 0, size);
      source_->ReadJoystick(*static_cast<DIJOYSTATE*>(data));
      return DI_OK;
  }
  return DIERR_GENERIC;
}

}  // namespace dinput
