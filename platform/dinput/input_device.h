// One DirectInput device (keyboard, mouse or joystick) over an input source: the cooperative
// level and data format it was given, whether it is acquired, and the state it reports.
#pragma once

#include <memory>

#include "platform/dinput/dinput.h"

namespace dinput {

enum class DeviceKind { Keyboard, Mouse, Joystick };

class InputDevice : public win::ComObject<IDirectInputDevice7A> {
 public:
  InputDevice(std::shared_ptr<InputSource> source, DeviceKind kind) : source_(std::move(source)), kind_(kind) {}

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
  HRESULT Acquire() override;
  HRESULT Unacquire() override;
  HRESULT Poll() override;
  HRESULT GetDeviceState(DWORD size, void* data) override;

  DWORD CooperativeLevel() const { return level_; }

 private:
  DWORD StateSize() const;
  void ReadMouse(DIMOUSESTATE& state);

  std::shared_ptr<InputSource> source_;
  DeviceKind kind_;
  DWORD level_ = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
  DWORD formatFlags_ = 0;
  bool formatSet_ = false;
  bool acquired_ = false;
  MouseReading lastMouse_;
  LONG mouseX_ = 0, mouseY_ = 0;  // absolute axes: the motion summed since the acquire
};

}  // namespace dinput
