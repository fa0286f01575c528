// The input components against a DirectInput object on a scripted source: the level each flag
// set gives, the mouse's axes, the silent missing joystick, and what failures raise.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/application.h"
#include "platform/app/form.h"
#include "platform/display/memory_display.h"
#include "tests/wdx/host_double.h"
#include "wdx/host.h"
#include "wdx/input_device.h"

namespace {

using namespace wdx;

// Takes the place of real input hardware. The test keeps a shared pointer to it, so changing the
// mouse reading or the joystick flag between calls changes what the devices see next.
class ScriptedSource : public dinput::InputSource {
 public:
  bool joystick = false;
  dinput::MouseReading mouse;
  void ReadKeyboard(dinput::BYTE (&keys)[256]) override { std::fill(std::begin(keys), std::end(keys), 0); }
  dinput::MouseReading ReadMouse() override { return mouse; }
  bool HasJoystick() override { return joystick; }
  // Leaves the state as it was passed in, which is enough because the tests open a joystick but do
  // not read it.
  void ReadJoystick(dinput::DIJOYSTATE&) override {}
};

// Gives each test a form on a memory display, a host owned by that form, and a DirectInput object
// fed by the scripted source. The host gets its DInput directly, without being started, so
// components can be started against it on their own.
class InputDeviceTest : public ::testing::Test {
 protected:
  InputDeviceTest() {
    application_.SetDisplay(std::make_unique<display::MemoryDisplay>());
    application_.CreateForm(form_);
    host_ = new TWDirectX(form_);
    host_->OwnerForm = form_;
    source_ = std::make_shared<ScriptedSource>();
    dinput::IDirectInput7A* raw = nullptr;
    dinput::CreateDirectInputOnSource(source_, &raw);
    // Attach hands the new reference to the host, so the fixture has none of its own to release.
    host_->DInput = win::ComPtr<win::IUnknown>::Attach(raw);
  }
  template <class T>
  T* Make(app::TComponent* owner = nullptr) {
    // The form is the default owner because a device takes the window for its cooperative level
    // from its owner.
    return new T(owner ? owner : form_);
  }

  app::TApplication application_;
  app::TForm* form_ = nullptr;
  TWDirectX* host_ = nullptr;
  std::shared_ptr<ScriptedSource> source_;
};

TEST(CooperativeLevel, FromTheFlagSet) {
  // The level adds two choices: exclusive 1 or non-exclusive 2, and foreground 4 or background 8.
  // No flags give 2 + 4 = 6, and background alone gives 2 + 8 = 10.
  EXPECT_EQ(CooperativeLevel(0), 6u);
  EXPECT_EQ(CooperativeLevel(diEXCLUSIVE | diBACKGROUND), 9u);
  EXPECT_EQ(CooperativeLevel(diBACKGROUND), 10u);
  EXPECT_EQ(CooperativeLevel(diEXCLUSIVE), 5u);
}

TEST_F(InputDeviceTest, KeyboardAndMouseOpenAndAcquireTheirDevices) {
  host_->LogType = dxlogAll;
  auto* keyboard = Make<TWDirectInputKeyboard>();
  auto* mouse = Make<TWDirectInputMouse>();
  keyboard->Start(host_);
  mouse->Start(host_);
  ASSERT_TRUE(keyboard->Device());
  ASSERT_TRUE(mouse->Device());
  EXPECT_EQ(keyboard->DataSize(), 256);
  // Three 4-byte axes and four button bytes make 16.
  EXPECT_EQ(mouse->DataSize(), 16);
  dinput::BYTE keys[256];
  // DirectInput gives the state of an acquired device only, so success here proves that Start
  // acquired it.
  EXPECT_EQ(keyboard->Device()->GetDeviceState(sizeof keys, keys), dinput::DI_OK) << "acquired";
  EXPECT_EQ(wdx::testing::Record(*host_).log,
            (std::vector<std::string>{"TWDirectInputKeyboard.Start", "TWDirectInputMouse.Start"}));
  keyboard->Stop();
  EXPECT_FALSE(keyboard->Device());
  EXPECT_FALSE(keyboard->Started());
}

TEST_F(InputDeviceTest, AMouseWithoutRelativeReportsAbsoluteAxes) {
  for (bool relative : {false, true}) {
    // The position is 10 when the device starts, then 13 and 15 at the two reads. A relative axis
    // gives the step since the last read, 15 - 13 = 2; an absolute one gives the distance from the
    // start, 15 - 10 = 5.
    source_->mouse = {10, 10, {}};
    auto* mouse = Make<TWDirectInputMouse>();
    mouse->Relative = relative;
    mouse->Start(host_);
    dinput::DIMOUSESTATE state{};
    source_->mouse.x = 13;
    mouse->Device()->GetDeviceState(sizeof state, &state);
    source_->mouse.x = 15;
    mouse->Device()->GetDeviceState(sizeof state, &state);
    EXPECT_EQ(state.lX, relative ? 2 : 5) << (relative ? "relative" : "absolute");
  }
}

TEST_F(InputDeviceTest, NoJoystickIsNoError) {
  auto* joystick = Make<TWDirectInputJoystick>();
  // A missing joystick makes Start return quietly with the component not started, so the same
  // component can be started again once one is present.
  EXPECT_NO_THROW(joystick->Start(host_));
  EXPECT_FALSE(joystick->Device());
  EXPECT_FALSE(joystick->Started());
  source_->joystick = true;
  joystick->Start(host_);
  EXPECT_TRUE(joystick->Device());
  // Eight 4-byte axes, four 4-byte hats and 32 button bytes make 80.
  EXPECT_EQ(joystick->DataSize(), 80);
}

TEST_F(InputDeviceTest, FailuresStopAndRaiseWithTheStartText) {
  // The original platform lets nobody hold the keyboard exclusively in the background.
  auto* keyboard = Make<TWDirectInputKeyboard>();
  keyboard->diCoopFlags = diEXCLUSIVE | diBACKGROUND;
  EXPECT_THROW(keyboard->Start(host_), EWDirectXError);
  // The failure leaves the bare start text in LastError, and the device that had been created is
  // let go.
  EXPECT_EQ(host_->LastError(), "TWDirectInputKeyboard.Start");
  EXPECT_FALSE(keyboard->Device());
  // A mouse whose owner is no form has no window for its level.
  app::TComponent plainOwner(nullptr);
  auto* mouse = Make<TWDirectInputMouse>(&plainOwner);
  EXPECT_THROW(mouse->Start(host_), EWDirectXError);
  EXPECT_EQ(host_->LastError(), "TWDirectInputMouse.Start");
  EXPECT_FALSE(mouse->Started());
  // Without DirectInput the mouse cannot be created.
  host_->DInput.Reset();
  auto* second = Make<TWDirectInputMouse>();
  EXPECT_THROW(second->Start(host_), EWDirectXError);
}

}  // namespace
