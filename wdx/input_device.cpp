// The input components: opening, configuring and acquiring their DirectInput devices.
#include "wdx/input_device.h"

#include "platform/app/form.h"
#include "wdx/host.h"

namespace wdx {

// Adding works like a bitwise OR here, because the two choices use different bits. With neither
// flag set the result is nonexclusive and foreground.
win::DWORD CooperativeLevel(TdiCoopFlags flags) {
  win::DWORD level = (flags & diEXCLUSIVE) ? dinput::DISCL_EXCLUSIVE : dinput::DISCL_NONEXCLUSIVE;
  return level + ((flags & diBACKGROUND) ? dinput::DISCL_BACKGROUND : dinput::DISCL_FOREGROUND);
}

void TWDirectInputDevice::Start(TWDirectX* host) {
  if (started_) return;
  host_ = host;
  started_ = true;
}

// host_ is kept on purpose: Raise calls Stop first and then still needs the host to report the
// error.
void TWDirectInputDevice::Stop() {
  device_.Reset();
  started_ = false;
}

void TWDirectInputDevice::SetDataFormat(const dinput::DIDATAFORMAT& format) {
  if (!device_) return;
  win::HRESULT result = device_->SetDataFormat(&format);
  // The packet size is stored before the result is checked, so it is set even when the call below
  // raises.
  dataSize_ = static_cast<int>(format.dwDataSize);
  if (win::FAILED(result)) Raise("TWDirectInputDevice.SetDataFormat", result);
}

// Comes last in each Start, because DirectInput needs the data format before a device can be
// acquired. Without a device it does nothing.
void TWDirectInputDevice::Acquire() {
  if (!device_) return;
  win::HRESULT result = device_->Acquire();
  if (win::FAILED(result)) Raise("TWDirectInputDevice.Acquire", result);
}

win::ComPtr<dinput::IDirectInput7A> TWDirectInputDevice::Input() const {
  win::ComPtr<dinput::IDirectInput7A> input;
  if (host_ && host_->DInput) {
    void* object = nullptr;
    // QueryInterface already returns a counted reference, so Attach takes it over without adding
    // another, which would never be released.
    if (win::SUCCEEDED(host_->DInput->QueryInterface(dinput::IID_IDirectInput7A, &object)))
      input = win::ComPtr<dinput::IDirectInput7A>::Attach(static_cast<dinput::IDirectInput7A*>(object));
  }
  return input;
}

// A host without DirectInput answers like a device that cannot be created.
win::HRESULT TWDirectInputDevice::CreateDevice(const win::GUID& guid) {
  win::ComPtr<dinput::IDirectInput7A> input = Input();
  if (!input) return dinput::DIERR_NOTINITIALIZED;
  return input->CreateDevice(guid, device_.ReleaseAndGetAddressOf(), nullptr);
}

// Gives null when the component's owner is not a form. Mouse and joystick use this window, while
// the keyboard uses the host's.
win::HWND TWDirectInputDevice::OwnerWindow() const {
  auto* form = dynamic_cast<app::TForm*>(Owner());
  return form ? form->Handle() : nullptr;
}

win::HWND TWDirectInputDevice::HostWindow() const {
  return host_ && host_->OwnerForm ? host_->OwnerForm->Handle() : nullptr;
}

// Failures stop the device first, so that nothing half-open stays behind the raised error.
void TWDirectInputDevice::Raise(const char* text, win::HRESULT code) {
  Stop();
  host_->RaiseError(ekDirectInput, text, code);
}

void TWDirectInputDevice::SetCooperativeLevelOrRaise(win::HWND window, const char* text) {
  win::HRESULT result = device_->SetCooperativeLevel(window, CooperativeLevel(diCoopFlags));
  if (win::FAILED(result)) Raise(text, result);
}

void TWDirectInputKeyboard::Start(TWDirectX* host) {
  TWDirectInputDevice::Start(host);
  if (!host_) return;
  constexpr const char* kText = "TWDirectInputKeyboard.Start";
  if (host_->LogType == dxlogAll) host_->WriteLog(kText);
  win::HRESULT result = CreateDevice(dinput::GUID_SysKeyboard);
  if (win::FAILED(result)) host_->RaiseError(ekDirectInput, kText, result);  // the keyboard is not stopped
  // The device is configured before it is acquired, since DirectInput rejects changes to the
  // format or cooperative level of an acquired device.
  SetDataFormat(dinput::c_dfDIKeyboard);
  SetCooperativeLevelOrRaise(HostWindow(), kText);
  Acquire();
}

void TWDirectInputMouse::Start(TWDirectX* host) {
  TWDirectInputDevice::Start(host);
  if (!host_) return;
  constexpr const char* kText = "TWDirectInputMouse.Start";
  if (host_->LogType == dxlogAll) host_->WriteLog(kText);
  win::HRESULT result = CreateDevice(dinput::GUID_SysMouse);
  if (win::FAILED(result)) Raise(kText, result);
  SetCooperativeLevelOrRaise(OwnerWindow(), kText);
  // A local copy is changed, because c_dfDIMouse is shared by all users of DirectInput in the
  // program. Relative then selects movement since the last report instead of absolute axis values.
  dinput::DIDATAFORMAT format = dinput::c_dfDIMouse;
  format.dwFlags = Relative ? dinput::DIDF_RELAXIS : dinput::DIDF_ABSAXIS;
  SetDataFormat(format);
  Acquire();
}

void TWDirectInputJoystick::Start(TWDirectX* host) {
  TWDirectInputDevice::Start(host);
  if (!host_) return;
  constexpr const char* kText = "TWDirectInputJoystick.Start";
  if (host_->LogType == dxlogAll) host_->WriteLog(kText);
  if (win::FAILED(CreateDevice(dinput::GUID_Joystick))) {
    // Clearing the flag lets a later Start try again, for example after a joystick has been
    // plugged in.
    started_ = false;  // no joystick is no error
    return;
  }
  SetCooperativeLevelOrRaise(OwnerWindow(), kText);
  SetDataFormat(dinput::c_dfDIJoystick);
  Acquire();
}

}  // namespace wdx
