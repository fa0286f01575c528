// The DirectInput stand-in over a scripted input source: device creation, cooperative levels,
// data formats, acquiring, and the state each device reports.
#include "platform/dinput/dinput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace dinput;

// Input that the test writes by hand. The devices read it when asked for their state, so a test
// may change the fields between calls, through source_, and see the effect in the next read.
class ScriptedSource : public InputSource {
 public:
  BYTE keys[256] = {};
  MouseReading mouse;
  bool joystick = false;
  LONG joystickX = 0;
  void ReadKeyboard(BYTE (&out)[256]) override { std::copy(std::begin(keys), std::end(keys), out); }
  MouseReading ReadMouse() override { return mouse; }
  bool HasJoystick() override { return joystick; }
  // Writes lX and nothing else; the other fields keep what the device passed in.
  void ReadJoystick(DIJOYSTATE& state) override { state.lX = joystickX; }
};

// Gives SetCooperativeLevel a window to accept. Its client area is empty, so the painting methods
// have nothing to do.
class NullWindow : public win::Window {
 public:
  win::RECT ClientRectOnScreen() const override { return {}; }
  win::ClientPixels LockClientPixels() override { return {}; }
  void PresentClientPixels(const win::RECT&) override {}
  void Invalidate(bool) override {}
};

class DirectInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = std::make_shared<ScriptedSource>();
    IDirectInput7A* raw = nullptr;
    ASSERT_EQ(CreateDirectInputOnSource(source_, &raw), DI_OK);
    // Attach takes over the reference that creation returned. Counting another one here would keep
    // the object from being freed.
    input_ = win::ComPtr<IDirectInput7A>::Attach(raw);
  }
  win::ComPtr<IDirectInputDevice7A> Device(const GUID& guid, HRESULT expected = DI_OK) {
    win::ComPtr<IDirectInputDevice7A> device;
    EXPECT_EQ(input_->CreateDevice(guid, device.ReleaseAndGetAddressOf(), nullptr), expected);
    return device;
  }
  // The order matters: level and format are refused once the device is acquired, and Acquire is
  // refused without a format.
  win::ComPtr<IDirectInputDevice7A> Acquired(const GUID& guid, const DIDATAFORMAT& format) {
    auto device = Device(guid);
    EXPECT_EQ(device->SetCooperativeLevel(&window_, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
    EXPECT_EQ(device->SetDataFormat(&format), DI_OK);
    EXPECT_EQ(device->Acquire(), DI_OK);
    return device;
  }

  std::shared_ptr<ScriptedSource> source_;
  win::ComPtr<IDirectInput7A> input_;
  NullWindow window_;
};

TEST_F(DirectInputTest, NoJoystickIsADeviceThatIsNotRegistered) {
  EXPECT_TRUE(Device(GUID_SysKeyboard));
  EXPECT_TRUE(Device(GUID_SysMouse));
  EXPECT_FALSE(Device(GUID_Joystick, DIERR_DEVICENOTREG));
  // The joystick is looked for when the device is created, so one plugged in later is found
  // without a new DirectInput object.
  source_->joystick = true;
  EXPECT_TRUE(Device(GUID_Joystick));
  EXPECT_FALSE(Device(GUID{1, 2, 3, {}}, DIERR_DEVICENOTREG));
}

TEST_F(DirectInputTest, CooperativeLevels) {
  // A level pairs exclusive (1) or non-exclusive (2) with foreground (4) or background (8), hence
  // the 6, 9, 10 and 5 below. Both of the first pair, or none of the second, is invalid. Mouse and
  // keyboard differ in one case, exclusive in the background, which the keyboard doesn't support.
  struct Case {
    DWORD level;
    HRESULT mouse, keyboard;
  };
  const Case cases[] = {
      {DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DI_OK, DI_OK},         // 6
      {DISCL_EXCLUSIVE | DISCL_BACKGROUND, DI_OK, DIERR_UNSUPPORTED},  // 9
      {DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK, DI_OK},         // 10, the components' default
      {DISCL_EXCLUSIVE | DISCL_FOREGROUND, DI_OK, DI_OK},            // 5
      {DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM, DIERR_INVALIDPARAM},
      {DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM, DIERR_INVALIDPARAM},
      {0, DIERR_INVALIDPARAM, DIERR_INVALIDPARAM},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Device(GUID_SysMouse)->SetCooperativeLevel(&window_, c.level), c.mouse) << c.level;
    EXPECT_EQ(Device(GUID_SysKeyboard)->SetCooperativeLevel(&window_, c.level), c.keyboard) << c.level;
  }
  // 10 is a level accepted above, so the missing window alone causes the refusal.
  EXPECT_EQ(Device(GUID_SysMouse)->SetCooperativeLevel(nullptr, 10), DIERR_INVALIDPARAM) << "no window";
}

TEST_F(DirectInputTest, EachDeviceTakesItsOwnStandardFormat) {
  EXPECT_EQ(Device(GUID_SysKeyboard)->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  EXPECT_EQ(Device(GUID_SysKeyboard)->SetDataFormat(&c_dfDIMouse), DIERR_INVALIDPARAM);
  EXPECT_EQ(Device(GUID_SysMouse)->SetDataFormat(&c_dfDIJoystick), DIERR_INVALIDPARAM);
  // A copy with the axis flag changed is still taken as the mouse format: the match doesn't depend
  // on the address or on that flag.
  DIDATAFORMAT absolute = c_dfDIMouse;
  absolute.dwFlags = DIDF_ABSAXIS;
  EXPECT_EQ(Device(GUID_SysMouse)->SetDataFormat(&absolute), DI_OK);
  DIDATAFORMAT wrongSize = c_dfDIKeyboard;
  wrongSize.dwSize = 32;
  EXPECT_EQ(Device(GUID_SysKeyboard)->SetDataFormat(&wrongSize), DIERR_INVALIDPARAM);
  EXPECT_EQ(Device(GUID_SysKeyboard)->SetDataFormat(nullptr), DIERR_INVALIDPARAM);
}

TEST_F(DirectInputTest, StateNeedsAFormatAndAnAcquire) {
  auto keyboard = Device(GUID_SysKeyboard);
  BYTE keys[256];
  EXPECT_EQ(keyboard->Acquire(), DIERR_INVALIDPARAM) << "no data format yet";
  ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  EXPECT_EQ(keyboard->Acquire(), win::S_FALSE) << "already acquired";
  EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DIERR_ACQUIRED);
  EXPECT_EQ(keyboard->SetCooperativeLevel(&window_, 10), DIERR_ACQUIRED);
  // The buffer size has to equal the 256 bytes of the keyboard format; 16 is refused rather than
  // partly filled.
  EXPECT_EQ(keyboard->GetDeviceState(16, keys), DIERR_INVALIDPARAM) << "size of another record";
  source_->keys[DIK_ESCAPE] = 0x80;
  ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
  EXPECT_EQ(keys[DIK_ESCAPE], 0x80);
  EXPECT_EQ(keys[DIK_SPACE], 0);
  EXPECT_EQ(keyboard->Unacquire(), DI_OK);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);
}

TEST_F(DirectInputTest, MouseAxesAreMotionOrItsSumAsTheFormatSays) {
  for (DWORD flags : {DIDF_RELAXIS, DIDF_ABSAXIS}) {
    // The starting point has to be in place before the device is acquired, as motion is measured
    // from it. The second round needs it reset from 108 and 98.
    source_->mouse = MouseReading{100, 100, {}};
    DIDATAFORMAT format = c_dfDIMouse;
    format.dwFlags = flags;
    auto mouse = Acquired(GUID_SysMouse, format);
    DIMOUSESTATE state{};
    source_->mouse = MouseReading{105, 98, {true, false, false, false}};
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.lX, 5);
    EXPECT_EQ(state.lY, -2);
    EXPECT_EQ(state.rgbButtons[0], 0x80);
    // x goes from 105 to 108 and y stays at 98. Relative axes give the step since the last read, 3
    // and 0; absolute ones the sum since the start, 108 - 100 = 8 and 98 - 100 = -2. Absolute is
    // thus no screen position.
    source_->mouse.x = 108;
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.lX, flags == DIDF_RELAXIS ? 3 : 8);
    EXPECT_EQ(state.lY, flags == DIDF_RELAXIS ? 0 : -2);
  }
}

TEST_F(DirectInputTest, AJoystickThatGoesAwayLosesItsInput) {
  source_->joystick = true;
  source_->joystickX = 40000;
  auto joystick = Acquired(GUID_Joystick, c_dfDIJoystick);
  DIJOYSTATE state{};
  ASSERT_EQ(joystick->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.lX, 40000);
  source_->joystick = false;
  EXPECT_EQ(joystick->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
  // Acquiring again doesn't help while the joystick is away; it reports the same loss.
  EXPECT_EQ(joystick->Acquire(), DIERR_INPUTLOST);
}

TEST(DirectInput, EntryPointChecksVersionAndInterface) {
  void* created = nullptr;
  // The interface is right here and the version wrong; the next call turns this round, so each
  // check is seen on its own.
  EXPECT_EQ(DirectInputCreateEx(nullptr, 0x0800, IID_IDirectInput7A, &created, nullptr), DIERR_OLDDIRECTINPUTVERSION);
  EXPECT_EQ(DirectInputCreateEx(nullptr, 0x0700, IID_IDirectInputDevice7A, &created, nullptr), DIERR_NOINTERFACE);
  ASSERT_EQ(DirectInputCreateEx(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput7A, &created, nullptr), DI_OK);
  auto input = win::ComPtr<IDirectInput7A>::Attach(static_cast<IDirectInput7A*>(created));
  win::ComPtr<IDirectInputDevice7A> keyboard;
  EXPECT_EQ(input->CreateDevice(GUID_SysKeyboard, keyboard.ReleaseAndGetAddressOf(), nullptr), DI_OK);
  EXPECT_STREQ(ErrorText(DIERR_NOTACQUIRED), "The operation cannot be performed unless the device is acquired.");
}

}  // namespace
