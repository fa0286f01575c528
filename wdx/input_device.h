// The input components: TWDirectInputKeyboard, TWDirectInputMouse and TWDirectInputJoystick each
// open their DirectInput device when the host starts them, set its cooperative level and data
// format and acquire it; the acquired device and its state size are then the program's to read.
#pragma once

#include <cstdint>

#include "platform/app/component.h"
#include "platform/dinput/dinput.h"
#include "platform/win/com.h"
#include "wdx/hosted_component.h"

namespace wdx {

class TWDirectX;

// TdiCoopFlags: a set stored in one byte.
using TdiCoopFlags = std::uint8_t;
constexpr TdiCoopFlags diEXCLUSIVE = 1;
constexpr TdiCoopFlags diBACKGROUND = 2;

// The cooperative level a flag set asks for: exclusive or not, background or foreground.
win::DWORD CooperativeLevel(TdiCoopFlags flags);

class TWDirectInputDevice : public app::TComponent, public THostedComponent {
 public:
  explicit TWDirectInputDevice(app::TComponent* owner) : app::TComponent(owner) {}
  ~TWDirectInputDevice() override = default;

  // The base start: remembers the host once; every device kind continues with its own steps.
  void Start(TWDirectX* host) override;
  void Stop() override;
  void SetDataFormat(const dinput::DIDATAFORMAT& format);
  void Acquire();

  TWDirectX* Host() const { return host_; }
  dinput::IDirectInputDevice7A* Device() const { return device_.Get(); }
  int DataSize() const { return dataSize_; }
  bool Started() const { return started_; }
  TdiCoopFlags diCoopFlags = diBACKGROUND;

 protected:
  // The host's DirectInput object, or nullptr.
  win::ComPtr<dinput::IDirectInput7A> Input() const;
  win::HRESULT CreateDevice(const win::GUID& guid);
  // The window of the component's owner (when it is a form) or of the host's owner form.
  win::HWND OwnerWindow() const;
  win::HWND HostWindow() const;
  [[noreturn]] void Raise(const char* text, win::HRESULT code);
  void SetCooperativeLevelOrRaise(win::HWND window, const char* text);

  TWDirectX* host_ = nullptr;
  win::ComPtr<dinput::IDirectInputDevice7A> device_;
  int dataSize_ = 0;
  bool started_ = false;
};

class TWDirectInputKeyboard : public TWDirectInputDevice {
 public:
  using TWDirectInputDevice::TWDirectInputDevice;
  HostedKind Kind() const override { return HostedKind::InputKeyboard; }
  void Start(TWDirectX* host) override;
};

class TWDirectInputMouse : public TWDirectInputDevice {
 public:
  using TWDirectInputDevice::TWDirectInputDevice;
  HostedKind Kind() const override { return HostedKind::InputMouse; }
  void Start(TWDirectX* host) override;
  bool Relative = false;
};

class TWDirectInputJoystick : public TWDirectInputDevice {
 public:
  using TWDirectInputDevice::TWDirectInputDevice;
  HostedKind Kind() const override { return HostedKind::InputJoystick; }
  // Without a joystick the component starts silently and holds no device.
  void Start(TWDirectX* host) override;
};

}  // namespace wdx
