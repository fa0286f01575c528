// Contract of our DirectInput 7 stand-in: result codes, flags, records, the standard data
// formats, interfaces and the entry point with DirectX 7's names and meaning. Device state comes
// from an InputSource: SDL's keyboard, mouse and joystick state by default.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win/com.h"
#include "platform/win/window.h"

namespace dinput {

using win::BYTE;
using win::DWORD;
using win::GUID;
using win::HRESULT;
using win::HWND;
using win::LONG;
using win::REFIID;
using REFGUID = const GUID&;
using HINSTANCE = void*;

// ---------------------------------------------------------------------------------------------
// Result codes. Every code is listed once, with its text, in the table below (ErrorText).

#define ZZ_DINPUT_RESULTS(X)                                                                              \
  X(DI_OK, 0, "The operation completed successfully.")                                                    \
  X(DI_NOTATTACHED, 1, "The device exists but is not currently attached.")                                \
  X(DIERR_ACQUIRED, win::MakeHResult(0x800700AAu), "The operation cannot be performed while the device is acquired.") \
  X(DIERR_BADDRIVERVER, win::MakeHResult(0x80070077u), "The object could not be created due to an incompatible driver version.") \
  X(DIERR_DEVICENOTREG, win::MakeHResult(0x80040154u), "The device or device instance is not registered with DirectInput.") \
  X(DIERR_GENERIC, win::E_FAIL, "An undetermined error occurred inside the DirectInput subsystem.")       \
  X(DIERR_INPUTLOST, win::MakeHResult(0x8007001Eu), "Access to the input device has been lost. It must be reacquired.") \
  X(DIERR_INVALIDPARAM, win::E_INVALIDARG, "An invalid parameter was passed to the returning function.")   \
  X(DIERR_NOAGGREGATION, win::MakeHResult(0x80040110u), "This object does not support aggregation.")      \
  X(DIERR_NOINTERFACE, win::E_NOINTERFACE, "The specified interface is not supported by the object.")     \
  X(DIERR_NOTACQUIRED, win::MakeHResult(0x8007000Cu), "The operation cannot be performed unless the device is acquired.") \
  X(DIERR_NOTINITIALIZED, win::MakeHResult(0x80070015u), "This object has not been initialized.")         \
  X(DIERR_OLDDIRECTINPUTVERSION, win::MakeHResult(0x8007047Eu), "The application requires a newer version of DirectInput.") \
  X(DIERR_OTHERAPPHASPRIO, win::MakeHResult(0x80070005u), "Another application has a higher priority level.") \
  X(DIERR_OUTOFMEMORY, win::E_OUTOFMEMORY, "The DirectInput subsystem couldn't allocate sufficient memory.") \
  X(DIERR_UNSUPPORTED, win::E_NOTIMPL, "The function called is not supported at this time.")

#define ZZ_DINPUT_DECLARE_RESULT(name, value, text) inline constexpr HRESULT name = value;
ZZ_DINPUT_RESULTS(ZZ_DINPUT_DECLARE_RESULT)
#undef ZZ_DINPUT_DECLARE_RESULT

// The text of a DirectInput result code; an unknown code gives "Unrecognized Error (0x...)".
const char* ErrorText(HRESULT code);

// ---------------------------------------------------------------------------------------------
// Versions, flags and records.

constexpr DWORD DIRECTINPUT_VERSION = 0x0700;

constexpr DWORD DISCL_EXCLUSIVE = 0x1;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x2;
constexpr DWORD DISCL_FOREGROUND = 0x4;
constexpr DWORD DISCL_BACKGROUND = 0x8;

constexpr DWORD DIDF_ABSAXIS = 0x1;
constexpr DWORD DIDF_RELAXIS = 0x2;

struct DIOBJECTDATAFORMAT {
  const GUID* pguid;
  DWORD dwOfs;
  DWORD dwType;
  DWORD dwFlags;
};

struct DIDATAFORMAT {
  DWORD dwSize;      // DIDATAFORMAT_SIZE
  DWORD dwObjSize;   // DIOBJECTDATAFORMAT_SIZE
  DWORD dwFlags;     // DIDF_ABSAXIS or DIDF_RELAXIS
  DWORD dwDataSize;  // size of the state record GetDeviceState fills
  DWORD dwNumObjs;
  const DIOBJECTDATAFORMAT* rgodf;
};
// The records' sizes as DirectX 7 programs set them (the 32-bit layouts).
constexpr DWORD DIDATAFORMAT_SIZE = 24;
constexpr DWORD DIOBJECTDATAFORMAT_SIZE = 16;

struct DIMOUSESTATE {
  LONG lX, lY, lZ;
  BYTE rgbButtons[4];
};
static_assert(sizeof(DIMOUSESTATE) == 16);

struct DIJOYSTATE {
  LONG lX, lY, lZ;
  LONG lRx, lRy, lRz;
  LONG rglSlider[2];
  DWORD rgdwPOV[4];  // hundredths of degrees clockwise from north; 0xFFFFFFFF centred
  BYTE rgbButtons[32];
};
static_assert(sizeof(DIJOYSTATE) == 80);

// The standard formats: the keyboard's 256 key bytes, the mouse's and the joystick's state records.
// Our devices recognise them by their state size (the object lists of the originals are not needed).
extern const DIDATAFORMAT c_dfDIKeyboard;
extern const DIDATAFORMAT c_dfDIMouse;
extern const DIDATAFORMAT c_dfDIJoystick;

// Keyboard scan codes (DIK_*) used by the family and its tests; the key array is indexed by them.
constexpr BYTE DIK_ESCAPE = 0x01;
constexpr BYTE DIK_RETURN = 0x1C;
constexpr BYTE DIK_LCONTROL = 0x1D;
constexpr BYTE DIK_A = 0x1E;
constexpr BYTE DIK_D = 0x20;
constexpr BYTE DIK_F = 0x21;
constexpr BYTE DIK_SPACE = 0x39;
constexpr BYTE DIK_UP = 0xC8;
constexpr BYTE DIK_LEFT = 0xCB;
constexpr BYTE DIK_RIGHT = 0xCD;
constexpr BYTE DIK_DOWN = 0xD0;

constexpr GUID GUID_SysMouse{0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr GUID GUID_SysKeyboard{0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr GUID GUID_Joystick{0x6F1D2B70, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr GUID IID_IDirectInput7A{0x9A4CB684, 0x236D, 0x11D3, {0x8E, 0x9D, 0x00, 0xC0, 0x4F, 0x68, 0x44, 0xAE}};
constexpr GUID IID_IDirectInputDevice7A{0x57D7C6BC, 0x2356, 0x11D3,
                                        {0x8E, 0x9D, 0x00, 0xC0, 0x4F, 0x68, 0x44, 0xAE}};

// ---------------------------------------------------------------------------------------------
// Where the state comes from.

struct MouseReading {
  LONG x = 0, y = 0;  // pointer position; the devices turn it into motion
  bool buttons[4] = {};
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Fills 256 bytes indexed by DIK code: 0x80 for a key that is down, 0 otherwise.
  virtual void ReadKeyboard(BYTE (&keys)[256]) = 0;
  virtual MouseReading ReadMouse() = 0;
  // Whether a joystick is attached; ReadJoystick is only called when one is.
  virtual bool HasJoystick() = 0;
  virtual void ReadJoystick(DIJOYSTATE& state) = 0;
};

// SDL's state: keyboard, pointer and the first joystick (the joystick subsystem is started on demand).
std::shared_ptr<InputSource> MakeSdlInputSource();

// ---------------------------------------------------------------------------------------------
// Interfaces.

class IDirectInputDevice7A : public win::IUnknown {
 public:
  virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  virtual HRESULT Acquire() = 0;
  virtual HRESULT Unacquire() = 0;
  virtual HRESULT Poll() = 0;
  virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;
};

class IDirectInput7A : public win::IUnknown {
 public:
  // DIERR_DEVICENOTREG for a device that is not attached (no joystick).
  virtual HRESULT CreateDevice(REFGUID device, IDirectInputDevice7A** created, win::IUnknown* outer) = 0;
};

// The entry point: version at most DIRECTINPUT_VERSION, iid IID_IDirectInput7A; devices read SDL.
HRESULT DirectInputCreateEx(HINSTANCE instance, DWORD version, REFIID iid, void** directInput, win::IUnknown* outer);
// The same over another source (tests, scripted capture input).
HRESULT CreateDirectInputOnSource(std::shared_ptr<InputSource> source, IDirectInput7A** directInput);

}  // namespace dinput
