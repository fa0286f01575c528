// The DirectInput root object and its entry point.
#include "platform/dinput/dinput.h"
#include "platform/dinput/input_device.h"

namespace dinput {
namespace {

// Builds the root object that hands out input devices. DirectInputCreateEx checks its arguments
// and then goes through CreateDirectInputOnSource with the SDL source, while other callers can use
// that second function with a source of their own. The root and the devices it creates share
// ownership of one source, so a device keeps its source alive even after the root is released.
class DirectInput : public win::ComObject<IDirectInput7A> {
 public:
  explicit DirectInput(std::shared_ptr<InputSource> source) : source_(std::move(source)) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return win::E_POINTER;
    if (iid == IID_IDirectInput7A || iid == win::IID_IUnknown) {
      AddRef();
      *object = static_cast<IDirectInput7A*>(this);
      return DI_OK;
    }
    *object = nullptr;
    return DIERR_NOINTERFACE;
  }

  HRESULT CreateDevice(REFGUID device, IDirectInputDevice7A** created, win::IUnknown* outer) override {
    if (!created) return DIERR_INVALIDPARAM;
    *created = nullptr;
    if (outer) return DIERR_NOAGGREGATION;
    DeviceKind kind;
    if (device == GUID_SysKeyboard) {
      kind = DeviceKind::Keyboard;
    } else if (device == GUID_SysMouse) {
      kind = DeviceKind::Mouse;
    } else if (device == GUID_Joystick && source_->HasJoystick()) {
      kind = DeviceKind::Joystick;
    } else {
      return DIERR_DEVICENOTREG;
    }
    *created = new InputDevice(source_, kind);
    return DI_OK;
  }

 private:
  std::shared_ptr<InputSource> source_;
};

}  // namespace

HRESULT CreateDirectInputOnSource(std::shared_ptr<InputSource> source, IDirectInput7A** directInput) {
  if (!directInput || !source) return DIERR_INVALIDPARAM;
  *directInput = new DirectInput(std::move(source));
  return DI_OK;
}

HRESULT DirectInputCreateEx(HINSTANCE, DWORD version, REFIID iid, void** directInput, win::IUnknown* outer) {
  if (!directInput) return DIERR_INVALIDPARAM;
  *directInput = nullptr;
  if (outer) return DIERR_NOAGGREGATION;
  // Only a number above 0x0700 is refused; a program asking for an older version, 0x0500 for
  // example, gets the same object.
  if (version > DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
  if (!(iid == IID_IDirectInput7A) && !(iid == win::IID_IUnknown)) return DIERR_NOINTERFACE;
  // The typed local bridges to the void** out parameter and stays null if creation fails.
  IDirectInput7A* created = nullptr;
  HRESULT result = CreateDirectInputOnSource(MakeSdlInputSource(), &created);
  *directInput = created;
  return result;
}

}  // namespace dinput
