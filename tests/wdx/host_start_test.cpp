// The host's start and stop on our DirectDraw and Direct3D layers: the windowed start, every
// failure stage releasing exactly what was created, the z-buffer fallback, enumeration order,
// activation, frame counting and the error path.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "host_fixture.h"
#include "platform/dsound/dsound.h"
#include "platform/win/message_box.h"
#include "platform/win/program.h"

namespace {

using wdx_test::HostFixture;

// Adds nothing to HostFixture and exists to give these tests a suite name of their own. The tests
// share the fixture's simulated machine, host, event list and clock, and call MakeHost before they
// touch the host. Where MakeHost gets false, the test calls Loaded itself, which leaves room to
// set a fault or a handler before the enumeration runs.
class HostStart : public HostFixture {};

TEST_F(HostStart, WindowedStartBuildsATargetOfTheClientSizeAndStopReleasesAll) {
  MakeHost();
  // Counted after MakeHost, so what the host already holds once loaded is not taken for a leak.
  // StopAll must bring the count back to exactly this number.
  const int baseline = machine_->LiveObjects();
  host_->StartAll();
  EXPECT_TRUE(host_->Active());
  // A completed start leaves the stage at 22. A stop or a failed start sets it back to 0, which
  // the later tests rely on to tell a clean end.
  EXPECT_EQ(host_->StartStage(), 22);
  // In a window the host draws into Back1 alone: BackBuffer refers to it, and Back2 stays
  // inactive.
  EXPECT_EQ(host_->BackBuffer, host_->Back1);
  EXPECT_EQ(host_->Back1->Width, 64);
  EXPECT_EQ(host_->Back1->Height, 48);
  EXPECT_TRUE(host_->Primary->Active());
  EXPECT_FALSE(host_->Back2->Active());
  EXPECT_TRUE(host_->ZBuffer);
  ASSERT_TRUE(host_->D3DDevice);
  EXPECT_EQ(host_->ViewPort.dwWidth, 64u);
  EXPECT_EQ(host_->ViewPort.dwHeight, 48u);
  // The rectangle spans the client size from the corner 100,50: 100 + 64 = 164 and 50 + 48 = 98.
  EXPECT_EQ(host_->OutputRect, (win::RECT{100, 50, 164, 98}));
  EXPECT_FALSE(host_->IsFullScreen());

  host_->StopAll();
  EXPECT_FALSE(host_->Active());
  EXPECT_EQ(host_->StartStage(), 0);
  EXPECT_FALSE(host_->Primary->Active());
  EXPECT_FALSE(host_->Back1->Active());
  EXPECT_FALSE(host_->D3DDevice);
  EXPECT_FALSE(host_->ZBuffer);
  EXPECT_EQ(machine_->LiveObjects(), baseline);
  EXPECT_EQ(events_, (std::vector<std::string>{"AfterStart", "AfterStop"}));
}

// OnBeforeStart comes before the check for a running host, so two calls raise it twice. The second
// call then ends without another AfterStart and without stopping anything.
TEST_F(HostStart, StartingTwiceOnlyRaisesBeforeStart) {
  MakeHost();
  int before = 0;
  host_->OnBeforeStart = [&](app::TComponent*) { ++before; };
  host_->StartAll();
  host_->StartAll();
  EXPECT_EQ(before, 2);
  EXPECT_EQ(events_, (std::vector<std::string>{"AfterStart"}));
}

// One injected failure and the text it must lead to. The nth call is counted from when the rule is
// set, so with CreateSurface 1 is the primary, 2 the 3D surface and 3 the first z-buffer attempt.
struct FailureCase {
  const char* call;
  int nth;
  // Keeps the call failing from the nth on. The z-buffer case needs it because the host tries
  // further formats after a failure, and a single fault would be recovered from.
  bool everyCallAfter;
  const char* expectedPrefix;
};

// Runs all the cases on one host, so each failed start must leave it fit for the next. Whatever a
// stage left behind would spoil the cases after it as well.
TEST_F(HostStart, EveryFailingStageReportsItselfAndReleasesWhatItCreated) {
  const win::HRESULT fault = ddraw::DDERR_OUTOFVIDEOMEMORY;
  const std::string ddText = ddraw::ErrorText(fault);
  const FailureCase cases[] = {
      {"IDirectDraw7::SetCooperativeLevel", 1, false, "TWDirectX.StartAll - Setting DirectDraw coop level\r"},
      {"IDirectDraw7::CreateSurface", 1, false, "TWDirectX.StartAll - Creating Primary\r"},
      {"IDirectDraw7::CreateSurface", 2, false, "TWDirectX.StartAll - Create 3D surface\r"},
      {"IDirectDraw7::CreateSurface", 3, true, "TWDirectX.StartAll - Create Z buffer\r"},
      {"IDirectDrawSurface7::AddAttachedSurface", 1, false, "TWDirectX.StartAll - Attached Z buffer)\r"},
      {"IDirect3D7::CreateDevice", 1, false, "TWDirectX.StartAll - Create 3D Device\r"},
      {"IDirect3DDevice7::SetViewport", 1, false, "TWDirectX.StartAll - Set ViewPort\r"},
  };
  MakeHost();
  // Taken once before the loop, not in each pass, so that an object left over by one case also
  // shows in the ones that follow.
  const int baseline = machine_->LiveObjects();
  for (const FailureCase& c : cases) {
    // Drops the rule of the case before. Without this, the z-buffer rule that fails every later
    // call would still be in force when the attach case runs.
    machine_->Faults().Clear();
    machine_->Faults().FailCall(c.call, c.nth, fault, c.everyCallAfter);
    events_.clear();
    const std::string message = StartAllError();
    // Searching backwards from position 0 can match only at the start of the text, so this is a
    // test for the prefix: 0 on a match, npos otherwise. The error text after the carriage return
    // is not compared here.
    EXPECT_EQ(message.rfind(c.expectedPrefix, 0), 0u) << c.call << " #" << c.nth << ": " << message;
    EXPECT_FALSE(host_->Active()) << c.call;
    EXPECT_EQ(host_->StartStage(), 0) << c.call;
    EXPECT_EQ(machine_->LiveObjects(), baseline) << c.call << " #" << c.nth;
    // A failed start cleans up through the stop, so AfterStop is raised although AfterStart never
    // was. Handlers must cope with a stop that had no start before it.
    EXPECT_EQ(events_, (std::vector<std::string>{"AfterStop"})) << c.call;
    // The failure text is passed on by the exception, and LastError is empty again by the time the
    // failed start is over.
    EXPECT_TRUE(host_->LastError().empty());
  }
  // After seven failed starts the same host must still start normally once the faults are gone.
  machine_->Faults().Clear();
  host_->StartAll();
  EXPECT_TRUE(host_->Active());
}

// For Direct3D codes the part after the carriage return is the constant's own name, whereas
// DirectDraw failures carry the sentence from ddraw::ErrorText.
TEST_F(HostStart, Direct3DFailuresCarryTheSymbolicNameOfTheirCode) {
  MakeHost();
  const struct {
    const char* call;
    const char* message;
  } cases[] = {{"IDirect3D7::CreateDevice", "TWDirectX.StartAll - Create 3D Device"},
               {"IDirect3DDevice7::SetViewport", "TWDirectX.StartAll - Set ViewPort"}};
  for (const auto& c : cases) {
    machine_->Faults().Clear();
    machine_->Faults().FailCall(c.call, 1, d3d::D3DERR_INITFAILED);
    try {
      host_->StartAll();
      // ADD_FAILURE records the failure and lets the loop go on. FAIL would return from the test
      // and leave the second call unchecked.
      ADD_FAILURE() << c.call << ": the start should fail";
    } catch (const wdx::EWDirectXError& e) {
      EXPECT_EQ(std::string(e.what()), std::string(c.message) + "\rD3DERR_INITFAILED");
    }
  }
}

TEST_F(HostStart, WithoutADirect3DObjectTheStartFailsAfterDirectDrawAndReleasesIt) {
  MakeHost(false);
  // Must be set before Loaded, since that is when the host asks DirectDraw for its Direct3D
  // object. Loaded itself raises nothing here; it just leaves the device list empty.
  machine_->Faults().FailCall("IDirectDraw7::QueryInterface", 1, win::E_NOINTERFACE);
  host_->Loaded();
  EXPECT_EQ(host_->D3DDeviceCount(), 0);
  // Taken after Loaded, so that what loading created counts as present before the start.
  const int baseline = machine_->LiveObjects();
  try {
    host_->StartAll();
    FAIL() << "the start should fail";
  } catch (const wdx::EWDirectXError& e) {
    // Nothing follows the carriage return, because the missing object is found by looking at the
    // host and there is no error code to translate.
    EXPECT_EQ(std::string(e.what()), "TWDirectX.StartAll - No COM for Direct3D\r");
  }
  EXPECT_FALSE(host_->Primary->Active());
  EXPECT_EQ(host_->StartStage(), 0);
  EXPECT_EQ(machine_->LiveObjects(), baseline);
}

// The sound and input objects are checked last: their absence stops a start that has made
// everything of DirectDraw and Direct3D, and all of that is released again.
TEST_F(HostStart, WithoutSoundOrInputObjectsTheStartFailsLastAndReleasesEverything) {
  // The flag says which object is missing: true for sound, false for input.
  struct Case {
    bool sound;
    const char* expected;
  };
  for (const Case& c : {Case{true, "TWDirectX.StartAll - No COM for DirectSound\r"},
                        Case{false, "TWDirectX.StartAll - No COM for DirectInput\r"}}) {
    MakeHost();
    // The other subsystem is switched off, so exactly one absent object can stop the start and the
    // message must name that one.
    host_->DisableDirectSound = !c.sound;
    host_->DisableDirectInput = c.sound;
    if (c.sound) host_->DSound.Reset();
    else host_->DInput.Reset();
    // Counted after the object has been dropped, otherwise the Reset above would itself look like
    // a change made by the start.
    const int baseline = machine_->LiveObjects();
    const std::string message = StartAllError();
    EXPECT_EQ(message, c.expected);
    EXPECT_FALSE(host_->Active());
    EXPECT_FALSE(host_->D3DDevice);
    EXPECT_FALSE(host_->Primary->Active());
    EXPECT_EQ(host_->StartStage(), 0);
    EXPECT_EQ(machine_->LiveObjects(), baseline) << c.expected;
    // Each pass needs a new host, as this one has lost an object for good. Clearing the pointer
    // keeps it from referring to the deleted host.
    delete host_;
    host_ = nullptr;
  }
}

TEST_F(HostStart, FailedEnumerationsLeaveTheirListsEmpty) {
  MakeHost(false);
  machine_->Faults().FailCall("IDirect3D7::EnumDevices", 1, d3d::D3DERR_INVALIDCALL);
  // Selecting the first device of an empty list is a list-index error.
  EXPECT_THROW(host_->Loaded(), wdx::EListError);
  EXPECT_EQ(host_->D3DDeviceCount(), 0);
  // This rule hits one call. GetD3DDevices finds both devices, but the z-buffer enumeration it
  // leads to fails and leaves that list empty. Selecting a device repeats the enumeration, which
  // now succeeds with three formats.
  machine_->Faults().FailCall("IDirect3D7::EnumZBufferFormats", 1, d3d::D3DERR_INVALIDCALL);
  host_->GetD3DDevices();
  EXPECT_EQ(host_->D3DDeviceCount(), 2);
  EXPECT_EQ(host_->ZBufferCount(), 0);
  host_->SetD3DDeviceIndex(0);  // enumerates the z-buffer formats again
  EXPECT_EQ(host_->ZBufferCount(), 3);
  // The exception cut Loaded short before it reached the video modes, the last step of the chain.
  // They are listed by hand here because StartAll looks up the selected mode.
  host_->GetVideoModes();
  host_->StartAll();
  // Set once the device exists. It fails a single call, so the same request empties the list the
  // first time and fills it the second.
  machine_->Faults().FailCall("IDirect3DDevice7::EnumTextureFormats", 1, d3d::D3DERR_INVALIDCALL);
  host_->GetTextureFormats(host_->D3DDevice.Get());
  EXPECT_EQ(host_->TextureFormatCount(), 0);
  host_->GetTextureFormats(host_->D3DDevice.Get());
  EXPECT_GT(host_->TextureFormatCount(), 0);
}

TEST_F(HostStart, FailingRenderStatesAndMaterialDoNotStopTheStart) {
  MakeHost();
  // Both rules fail every call from the first on, so the start gets no render state or material
  // accepted and must still end active.
  machine_->Faults().FailCall("IDirect3DDevice7::SetRenderState", 1, d3d::D3DERR_INVALIDCALL, true);
  machine_->Faults().FailCall("IDirect3DDevice7::SetMaterial", 1, d3d::D3DERR_INVALIDCALL, true);
  host_->StartAll();
  EXPECT_TRUE(host_->Active());
  EXPECT_EQ(host_->SetZEnable(true), d3d::D3DERR_INVALIDCALL);  // the rule still fires; only the start ignores it
}

TEST_F(HostStart, ZBufferFailureTextNamesTheSizeAfterTheErrorText) {
  MakeHost();
  // Call 3 is the first attempt at a z-buffer. With all later calls failing too, the fallback runs
  // out of formats and the start has to report the error, with the client size added at the end.
  machine_->Faults().FailCall("IDirectDraw7::CreateSurface", 3, ddraw::DDERR_OUTOFMEMORY, true);
  try {
    host_->StartAll();
    FAIL() << "the start should fail";
  } catch (const wdx::EWDirectXError& e) {
    EXPECT_EQ(std::string(e.what()), std::string("TWDirectX.StartAll - Create Z buffer\r") +
                                         ddraw::ErrorText(ddraw::DDERR_OUTOFMEMORY) + " W:64 H:48");
  }
}

TEST_F(HostStart, ZBufferFallsBackThroughTheFormatsAndKeepsTheFirstThatWorks) {
  MakeHost();
  // Index 1 is selected next, so a second format has to exist.
  ASSERT_GE(host_->ZBufferCount(), 2);
  host_->SetZBufferIndex(1);
  // The selected format fails, then format 0 fails; format 1 works.
  machine_->Faults().FailCall("IDirectDraw7::CreateSurface", 3, ddraw::DDERR_INVALIDPIXELFORMAT);
  // The primary and the 3D surface take calls 1 and 2. The z-buffer attempts are then call 3 with
  // the selected index 1, call 4 with index 0 and call 5 with index 1 again, which no rule fails.
  machine_->Faults().FailCall("IDirectDraw7::CreateSurface", 4, ddraw::DDERR_INVALIDPIXELFORMAT);
  host_->StartAll();
  EXPECT_TRUE(host_->Active());
  // The index follows the format that worked. Staying at 0 would mean the host recorded an attempt
  // that failed.
  EXPECT_EQ(host_->ZBufferIndex(), 1);
}

TEST_F(HostStart, EnumerationRaisesItsEventsInTheOrderOfTheChain) {
  MakeHost(false);
  std::vector<std::string> order;
  host_->OnUpdateDriver = [&](app::TComponent*) { order.push_back("Driver"); };
  // Picks the last hardware device, or device 0 if there is none. Choosing a device inside its own
  // event is allowed and makes the host list the z-buffer formats anew.
  host_->OnUpdateD3DDevice = [&](app::TComponent* sender) {
    order.push_back("D3DDevice");
    auto* host = static_cast<wdx::TWDirectX*>(sender);
    int chosen = 0;
    for (int i = 0; i < host->D3DDeviceCount(); ++i) {
      wdx::Td3dDeviceInfo info;
      host->GetD3DDeviceInfo(i, info);
      if (info.Hardware) chosen = i;
    }
    host->SetD3DDeviceIndex(chosen);
  };
  host_->OnUpdateZBuffer = [&](app::TComponent*) { order.push_back("ZBuffer"); };
  host_->OnUpdateVideoMode = [&](app::TComponent*) { order.push_back("VideoMode"); };
  // The handler only ever turns a mode down, so a mode it leaves alone is kept. The single mode
  // offered has 32 bits and passes.
  host_->OnAcceptVideoMode = [&](app::TComponent*, const wdx::TVideoModeInfo& mode, bool& accept) {
    order.push_back("Accept " + std::to_string(mode.Bits));
    if (mode.Bits <= 8) accept = false;
  };
  host_->Loaded();
  // ZBuffer appears twice: first when the host selects a device by itself before raising
  // OnUpdateD3DDevice, then again when the handler calls SetD3DDeviceIndex. Modes are offered one
  // by one before OnUpdateVideoMode announces the finished list.
  EXPECT_EQ(order, (std::vector<std::string>{"Driver", "ZBuffer", "D3DDevice", "ZBuffer", "Accept 32", "VideoMode"}));
  EXPECT_EQ(host_->VideoModeCount(), 1);
  EXPECT_EQ(host_->GetVideoModeText(0), "Windowed");
  EXPECT_TRUE(host_->GetCurrentD3DDevice().Hardware);
  EXPECT_EQ(host_->GetZBufferText(0).rfind("Z Buffer Depth:", 0), 0u);
  // The driver text begins with the name, so the first comma and space must stand exactly where
  // the name ends.
  EXPECT_EQ(host_->GetDriverText(0).find(", "), host_->GetCurrentDriver().Name.size());
}

// Runs the host on a machine whose hardware cannot render in a window. The settings go to the
// fixture's constructor, so they are in place before any host is made.
class HostWithoutWindowedRendering : public HostFixture {
 protected:
  // Static because it is called while the base class is being constructed, when this object has no
  // state of its own yet.
  static ddraw::MachineSettings NoWindowed() {
    ddraw::MachineSettings s = ddraw::MachineSettings::Default();
    // Clears this one capability bit and leaves the other default capabilities as they are.
    s.hardwareCaps.dwCaps2 &= ~ddraw::DDCAPS2_CANRENDERWINDOWED;
    return s;
  }
  HostWithoutWindowedRendering() : HostFixture(NoWindowed()) {}
};

// Loading accepts an empty mode list and sets the index to -1. The error comes only when the
// selected mode is looked up, so both IsFullScreen and StartAll raise the list-index error, and
// the host stays inactive.
TEST_F(HostWithoutWindowedRendering, AnEmptyModeListMakesIsFullScreenAndTheStartRaise) {
  MakeHost();
  EXPECT_EQ(host_->VideoModeCount(), 0);
  EXPECT_EQ(host_->VideoModeIndex(), -1);
  EXPECT_THROW(host_->IsFullScreen(), wdx::EListError);
  EXPECT_THROW(host_->StartAll(), wdx::EListError);
  EXPECT_FALSE(host_->Active());
}

TEST_F(HostStart, AWindowedHostKeepsRunningOverDeactivationWhenAskedTo) {
  MakeHost();
  // The flag is consulted at each deactivation, not fixed at the start: it is changed below while
  // the host runs, and the next deactivation already obeys the new value.
  host_->AlwaysStopOnDeActivating = false;
  host_->StartAll();
  host_->AppDeactivate(&application_);
  EXPECT_TRUE(host_->Active());
  EXPECT_FALSE(host_->HasFocus());
  host_->AppActivate(&application_);
  EXPECT_TRUE(host_->Active());
  EXPECT_TRUE(host_->HasFocus());
  host_->AlwaysStopOnDeActivating = true;
  host_->AppDeactivate(&application_);
  EXPECT_FALSE(host_->Active());
  host_->AppActivate(&application_);  // it was active when the focus went
  EXPECT_TRUE(host_->Active());
}

TEST_F(HostStart, CalcFPSCountsWindowsOfAtLeastASecond) {
  MakeHost();
  host_->StartAll();
  // Sixty steps of 16 ms make 960 ms, less than a second, so no window has closed and the rate is
  // still 0.
  for (int i = 0; i < 60; ++i) {
    clock_.now += 16;
    EXPECT_EQ(host_->CalcFPS(), 0) << i;
  }
  // The frame time is the gap between the last two calls, not an average over the window.
  EXPECT_EQ(host_->FrameTime(), 16);
  clock_.now += 56;  // 1016 ms after the start
  // 960 + 56 = 1016 ms completes the first window. The rate found here is held until the next
  // window closes, as the last check shows.
  EXPECT_EQ(host_->CalcFPS(), 60);
  clock_.now += 500;
  EXPECT_EQ(host_->CalcFPS(), 60);  // the new window is not complete yet
}

TEST_F(HostStart, StoppedHostReportsNoTextureMemoryAndIgnoresClears) {
  MakeHost();
  // Zero at first, so the -1 in both must have been written by the host.
  int total = 0, free = 0;
  host_->GetTextureMemory(total, free);
  EXPECT_EQ(total, -1);
  EXPECT_EQ(free, -1);
  host_->ClearViewPort(0x112233);  // nothing to clear, nothing raised
  host_->StartAll();
  host_->GetTextureMemory(total, free);
  EXPECT_GT(total, 0);
  EXPECT_LE(free, total);
}

TEST_F(HostStart, BacksurfacesAcceptsOnlyZeroToThree) {
  MakeHost();
  // Values out of range are ignored, not clamped: 4 does not become 3, and -1 does not become 0,
  // so the 2 survives both writes.
  host_->SetBacksurfaces(2);
  host_->SetBacksurfaces(4);
  host_->SetBacksurfaces(-1);
  EXPECT_EQ(host_->Backsurfaces(), 2);
}

TEST_F(HostStart, ASecondHostOnTheSameOwnerIsRefusedWithAMessage) {
  MakeHost();
  std::vector<std::string> boxes;
  // Collects the message boxes instead of showing them. The call returns the presenter in place
  // before, which has to be put back because this one refers to a local vector.
  auto previous = win::InstallMessageBoxPresenter(
      [&](const std::string& text, const std::string& caption, unsigned) { boxes.push_back(caption + "|" + text); });
  auto* second = new wdx::TWDirectX(form_);
  // Restored before the first assertion, since a failing ASSERT leaves the test at once and would
  // otherwise leave the local presenter installed.
  win::InstallMessageBoxPresenter(previous);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Creating TWDirectX|You only need one instance of\r the TWDirectX component...");
  // The constructor does not throw; it refuses by leaving the new component without an owner.
  // Nobody else will free it then, so the test deletes it.
  EXPECT_EQ(second->Owner(), nullptr);
  delete second;
  host_->StartAll();
  EXPECT_TRUE(host_->Active());
}

TEST_F(HostStart, RaiseErrorLogsOneLineAtErrorLevelAndNothingAtNone) {
  MakeHost();
  // The process number in the name keeps test runs that go on at the same time out of each other's
  // log.
  host_->LogFile = "host-test-" + std::to_string(::getpid()) + ".log";
  const std::string path = win::ProgramFolder() + host_->LogFile;
  // A file left by an earlier run would make the check for no log fail and upset the line count.
  std::remove(path.c_str());
  // Even with this set, RaiseError called directly still throws, as the next check expects.
  host_->ExceptionIgnore = true;
  host_->LogType = wdx::dxlogNone;
  EXPECT_THROW(host_->RaiseError(wdx::ekDirectDraw, "Test.None", ddraw::DDERR_GENERIC), wdx::EWDirectXError);
  // Opening a file for reading does not create it, so a stream that is not good means nothing was
  // written.
  EXPECT_FALSE(std::ifstream(path).good());
  host_->LogType = wdx::dxlogError;
  try {
    host_->RaiseError(wdx::ekDirectDraw, "Test.Error", ddraw::DDERR_OUTOFMEMORY);
  } catch (const wdx::EWDirectXError& e) {
    EXPECT_EQ(std::string(e.what()), std::string("Test.Error\r") + ddraw::ErrorText(ddraw::DDERR_OUTOFMEMORY));
  }
  EXPECT_EQ(host_->LastError(), std::string("Test.Error\r") + ddraw::ErrorText(ddraw::DDERR_OUTOFMEMORY));
  // Binary mode hands over carriage returns and line feeds as they are in the file, which both
  // checks below depend on.
  std::ifstream log(path, std::ios::binary);
  std::stringstream content;
  content << log.rdbuf();
  const std::string text = content.str();
  EXPECT_NE(text.find(" Test.Error\r"), std::string::npos);
  // The carriage return inside the message does not count as a line end, so one error gives one
  // line feed.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  std::remove(path.c_str());
}

TEST_F(HostStart, ErrorTextsComeFromTheTableOfTheirKind) {
  MakeHost();
  std::string text;
  // With ekNone the code 5 is not looked up at all, and the text ends after the carriage return.
  host_->FormatError(wdx::ekNone, "Msg", text, 5);
  EXPECT_EQ(text, "Msg\r");
  host_->FormatError(wdx::ekDirect3D, "Msg", text, static_cast<win::HRESULT>(0x12345678));
  EXPECT_EQ(text.rfind("Msg\rUnrecognized Error", 0), 0u);
  host_->FormatError(wdx::ekDirectSound, "Msg", text, static_cast<win::HRESULT>(0x88780078));
  EXPECT_EQ(text, "Msg\rNo sound driver is available for use.");
  // A code that its table does not know gets the general text. Only the beginning is compared,
  // since more may follow it.
  host_->FormatError(wdx::ekDirectInput, "Msg", text, static_cast<win::HRESULT>(0x80000001));
  EXPECT_EQ(text.rfind("Msg\rUnrecognized Error", 0), 0u);
}

}  // namespace
