// The host in full screen on the memory display: the window covers the screen in the chosen mode,
// frames are flipped into it, and the stop gives back the window, the desktop mode and every
// object; each full-screen failure stage releases exactly what was created before it.
#include <gtest/gtest.h>

#include "host_fixture.h"
#include "platform/d3d/d3d.h"
#include "platform/ddraw/ddraw.h"

namespace {

using wdx_test::HostFixture;

class HostFullScreen : public HostFixture {
 protected:
  // A sizeable owner: the stop restores that style, so the window's size comes back exactly.
  HostFullScreen() { form_->SetBorderStyle(app::bsSizeable); }

  // A loaded full-screen host with `backs` back buffers and the mode "width x height x bits" selected.
  void MakeFullScreenHost(int backs, const std::string& mode) {
    MakeHost(false);
    host_->dxVideoMode = wdx::dxvmOnlyFullScreen;
    host_->SetBacksurfaces(backs);
    host_->Loaded();
    for (int i = 0; i < host_->VideoModeCount(); ++i) {
      if (host_->GetVideoModeText(i) == mode) host_->SetVideoModeIndex(i);
    }
    ASSERT_EQ(host_->GetVideoModeText(host_->VideoModeIndex()), mode);
    windowed_ = Window().ClientRectOnScreen();
    baseline_ = machine_->LiveObjects();
  }
  display::MemoryWindow& Window() { return static_cast<display::MemoryWindow&>(*form_->Handle()); }

  // Everything a stop gives back: window, screen, form style and objects.
  void ExpectWindowedAgain(const std::string& context) {
    EXPECT_FALSE(host_->Active()) << context;
    EXPECT_EQ(host_->StartStage(), 0) << context;
    EXPECT_FALSE(Window().FullScreen()) << context;
    EXPECT_EQ(Window().ClientRectOnScreen(), windowed_) << context;
    EXPECT_EQ(machine_->CurrentMode(), machine_->Settings().desktopMode) << context;
    EXPECT_EQ(form_->BorderStyle(), app::bsSizeable) << context;
    EXPECT_EQ(form_->FormStyle(), app::fsNormal) << context;
    EXPECT_EQ(form_->WindowState(), app::wsNormal) << context;
    EXPECT_EQ(form_->ClientWidth(), 64) << context;
    EXPECT_EQ(form_->ClientHeight(), 48) << context;
    EXPECT_EQ(machine_->LiveObjects(), baseline_) << context;
  }

  win::RECT windowed_;
  int baseline_ = 0;
};

TEST_F(HostFullScreen, StartCoversTheScreenFramesFlipIntoTheWindowAndStopGivesItBack) {
  MakeFullScreenHost(2, "800 x 600 x 32");
  host_->StartAll();
  ASSERT_TRUE(host_->Active());
  EXPECT_TRUE(host_->IsFullScreen());
  EXPECT_TRUE(Window().FullScreen());
  EXPECT_EQ(Window().ClientRectOnScreen(), (win::RECT{0, 0, 800, 600}));
  EXPECT_EQ(Window().FullScreenBits(), 32);
  EXPECT_EQ(machine_->CurrentMode(), (ddraw::DisplayMode{800, 600, 32}));
  EXPECT_EQ(form_->BorderStyle(), app::bsNone);
  EXPECT_EQ(form_->FormStyle(), app::fsStayOnTop);
  EXPECT_EQ(form_->WindowState(), app::wsMaximized);
  EXPECT_EQ(host_->OutputRect, (win::RECT{0, 0, 800, 600}));
  EXPECT_EQ(host_->BackBuffer, host_->Back1);
  EXPECT_TRUE(host_->Back1->Active());
  EXPECT_TRUE(host_->Back2->Active());
  EXPECT_FALSE(host_->Back3->Active());
  EXPECT_EQ(host_->ViewPort.dwWidth, 800u);
  EXPECT_EQ(host_->ViewPort.dwHeight, 600u);

  for (std::uint32_t colour : {0x00FF0000u, 0x0000FF00u, 0x00102030u}) {
    const int presents = Window().PresentCount();
    host_->ClearViewPort(0xFF000000u | colour);
    host_->Flip();
    EXPECT_EQ(Window().PresentCount(), presents + 1);
    EXPECT_EQ(Window().Pixel(0, 0), colour);
    EXPECT_EQ(Window().Pixel(799, 599), colour);
  }

  host_->StopAll();
  ExpectWindowedAgain("stop");
  EXPECT_EQ(events_, (std::vector<std::string>{"AfterStart", "AfterStop"}));
  host_->StartAll();  // and once more, from the windowed place
  EXPECT_TRUE(Window().FullScreen());
  host_->StopAll();
  ExpectWindowedAgain("second stop");
}

struct FullScreenFailure {
  const char* call;
  int nth;
  bool everyCallAfter;
  win::HRESULT code;
  std::string expected;  // the whole failure text
};

TEST_F(HostFullScreen, EveryFailingStageReleasesWhatItCreatedAndGivesTheWindowBack) {
  const win::HRESULT dd = ddraw::DDERR_OUTOFVIDEOMEMORY;
  const win::HRESULT d3d = d3d::D3DERR_INITFAILED;
  const std::string ddText = std::string("\r") + ddraw::ErrorText(dd);
  const std::string d3dText = std::string("\r") + d3d::ErrorName(d3d);
  const FullScreenFailure cases[] = {
      {"IDirectDraw7::SetCooperativeLevel", 1, false, dd,
       "TWDirectX.StartAll - Setting DirectDraw coop level" + ddText},
      {"IDirectDraw7::SetDisplayMode", 1, false, dd, "TWDirectX.StartAll - Setting display mode" + ddText},
      {"IDirectDraw7::CreateSurface", 1, false, dd, "TWDirectX.StartAll - Creating Primary" + ddText},
      {"IDirectDrawSurface7::GetAttachedSurface", 1, false, dd, "TWDirectX.StartAll - Creating Back1" + ddText},
      {"IDirectDrawSurface7::GetAttachedSurface", 2, false, dd, "TTWDirectX.StartAll - Creating Back2" + ddText},
      {"IDirectDrawSurface7::GetAttachedSurface", 3, false, dd, "TWDirectX.StartAll - Creating Back3" + ddText},
      {"IDirectDraw7::CreateSurface", 2, true, dd, "TWDirectX.StartAll - Create Z buffer" + ddText + " W:640 H:480"},
      {"IDirectDrawSurface7::AddAttachedSurface", 1, false, dd, "TWDirectX.StartAll - Attached Z buffer)" + ddText},
      {"IDirect3D7::CreateDevice", 1, false, d3d, "TWDirectX.StartAll - Create 3D Device" + d3dText},
      {"IDirect3DDevice7::SetViewport", 1, false, d3d, "TWDirectX.StartAll - Set ViewPort" + d3dText},
  };
  MakeFullScreenHost(3, "640 x 480 x 16");
  for (const FullScreenFailure& c : cases) {
    const std::string context = std::string(c.call) + " #" + std::to_string(c.nth);
    machine_->Faults().Clear();
    machine_->Faults().FailCall(c.call, c.nth, c.code, c.everyCallAfter);
    events_.clear();
    const std::string message = StartAllError();
    EXPECT_EQ(message, c.expected) << context;
    ExpectWindowedAgain(context);
    EXPECT_EQ(events_, (std::vector<std::string>{"AfterStop"})) << context;
  }
  machine_->Faults().Clear();
  host_->StartAll();
  EXPECT_TRUE(host_->Active());
  EXPECT_TRUE(host_->Back3->Active());
}

// Without a z-buffer format the start fails after the display mode is set and the surfaces are
// made; the screen and every object still come back.
TEST_F(HostFullScreen, AStartWithoutZBufferFormatsGivesTheScreenBack) {
  machine_->Faults().FailCall("IDirect3D7::EnumZBufferFormats", 1, d3d::D3DERR_INITFAILED, true);
  MakeFullScreenHost(2, "800 x 600 x 32");
  ASSERT_EQ(host_->ZBufferCount(), 0);
  EXPECT_ANY_THROW(host_->StartAll());
  ExpectWindowedAgain("no z-buffer formats");
}

}  // namespace
