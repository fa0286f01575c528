// The demo controller: the form's settings and components, its life from creation to close, the
// demo states, the image buttons, keys, mouse, the hit test, and the host's events.
#include "demo/main_form.h"

#include <cmath>
#include <filesystem>

#include "demo/assets/asset_resources.h"
#include "music/mod_engine.h"
#include "platform/app/application.h"
#include "platform/win/message_box.h"
#include "platform/win/resources.h"
#include "shaper/form_shaper.h"
#include "wdx/basic_surface.h"
#include "wdx/clipper.h"
#include "wdx/common/bmp_reader.h"
#include "wdx/direct_object.h"
#include "wdx/host.h"
#include "wdx/light.h"
#include "wdx/surface_components.h"
#include "wdx/texture.h"
#include "wdx/xfile_scene.h"

namespace demo {
namespace {

// Runs the demo as a chain of events on one form. The first paint calls bStartClick, which sizes
// the window and starts the host; the host's start event begins the music and the scene, and its
// idle event draws the frames. The shared State links input to drawing: HandleHitTest records the
// pointer, FormMouseDown compares it with the buttons and ClickButton changes DemoState, while one
// group of three buttons is enabled at a time. A size change stops and restarts the host, and
// closing stops it and frees the music engine.
void EnableButtons(ControllerState& s, bool viewer) {
  for (int i = 0; i < 6; ++i) s.Buttons[static_cast<std::size_t>(i)].Enabled = viewer ? i >= 3 : i < 3;
}

}  // namespace

// The components are created before the handlers are attached, since the handlers use them without
// checking.
TMainForm::TMainForm(app::TComponent* owner) : TForm(owner) {
  Name = "MainForm";
  SetBorderStyle(app::bsNone);
  Color = 0;  // clBlack
  KeyPreview = true;
  SetCaption("Device settings");
  CreateComponents();
  OnCreate = [this](app::TComponent* s) { FormCreate(s); };
  OnPaint = [this](app::TComponent* s) { FormPaint(s); };
  OnCloseQuery = [this](app::TComponent* s, bool& c) { FormCloseQuery(s, c); };
  OnClose = [this](app::TComponent* s, app::TCloseAction& a) { FormClose(s, a); };
  OnKeyDown = [this](app::TComponent* s, app::TKey& k, app::TShiftState sh) { FormKeyDown(s, k, sh); };
  OnKeyUp = [this](app::TComponent* s, app::TKey& k, app::TShiftState sh) { FormKeyUp(s, k, sh); };
  OnMouseDown = [this](app::TComponent* s, app::TMouseButton b, app::TShiftState sh, int x, int y) {
    FormMouseDown(s, b, sh, x, y);
  };
  OnMouseUp = [this](app::TComponent* s, app::TMouseButton b, app::TShiftState sh, int x, int y) {
    FormMouseUp(s, b, sh, x, y);
  };
  OnMouseMove = [this](app::TComponent* s, app::TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
}

TMainForm::~TMainForm() {
  // The components use the form's window and the host: they go while the form is whole.
  DestroyComponents();
}

// Each component gets the form as its owner, and the destructor's DestroyComponents takes them
// down. The host comes first because ConfigureHost needs it.
void TMainForm::CreateComponents() {
  WDirectX = new wdx::TWDirectX(this);
  ConfigureHost();
  WDirectDrawClipper1 = new wdx::TWDirectDrawClipper(this);
  WDirect3DxFile1 = new wdx::TWDirect3DxFile(this);
  WDirect3DLight1 = new wdx::TWDirect3DLight(this);
  WDirect3DLight2 = new wdx::TWDirect3DLight(this);
  WDirectObject1 = new wdx::TWDirectObject(this);
  WDirect3DTexture1 = new wdx::TWDirect3DTexture(this);
  WDirect3DTexture2 = new wdx::TWDirect3DTexture(this);
  WDirectDrawSurface2 = new wdx::TWDirectDrawSurface(this);
  surfFont = new wdx::TWDirectDrawSurface(this);
  WDirectDrawFlexibleSurface1 = new wdx::TWDirectDrawFlexibleSurface(this);
  ConfigureSceneComponents();
  FormShaper1 = new shaper::TFormShaper(this);
  // Without the mask resource the shaper simply gets no bitmap.
  if (auto mask = win::FindResource(win::RT_BITMAP, "MASK")) FormShaper1->SetBkgndBitmap(*wdx::ReadBmp(*mask, "MASK"));
  Panel1 = new app::TPanel(this);
  Panel1->Visible = false;
  cbDriver = new app::TComboBox(this);
  cb3Ddevice = new app::TComboBox(this);
  ComboBox1 = new app::TComboBox(this);
  ComboBox1->Enabled = ComboBox1->Visible = false;
  bStart = new app::TButton(this);
  bStart->Caption = "&Start";
  bStart->Default = true;
  // FormPaint calls the same handler, so the demo starts without a click.
  bStart->OnClick = [this](app::TComponent* s) { bStartClick(s); };
  Button1 = new app::TButton(this);
  Button1->Caption = "&Close";
  Button1->OnClick = [this](app::TComponent* s) { Button1Click(s); };
  WDirectX->ComboBoxDrivers = cbDriver;
  WDirectX->ComboBoxD3DDevices = cb3Ddevice;
  WDirectX->ComboBoxVideoModes = ComboBox1;
}

void TMainForm::ConfigureHost() {
  wdx::TWDirectX& h = *WDirectX;
  // The start is left to bStartClick, which first gives the window its final size.
  h.AutoStart = false;
  h.DisableDirectDraw = false;
  h.DisableDirect3D = false;
  // Sound and input from the host are off: the music goes through MusicEngine, and keys and mouse
  // arrive as form events.
  h.DisableDirectSound = true;
  h.DisableDirectInput = true;
  h.ExceptionIgnore = true;
  h.LogFile = "Log.log";
  h.LogType = wdx::dxlogNone;
  h.SetIdleEnabled(true);
  h.AlwaysStopOnDeActivating = false;
  h.dxCoopLevel = wdx::dxclAuto;
  h.dxVideoMode = wdx::dxvmOnlyWindowed;
  h.SetBacksurfaces(1);
  h.SetColorKey(wdx::clBlack);
  h.vpMaxZ = 1;
  h.UseZBuffer = true;
  h.PathImages = "textures/";
  h.Path3DxFiles = "mm/";
  h.OnIdle = [this](app::TComponent* s, bool& done) { WDirectXIdle(s, done); };
  h.OnAfterStart = [this](app::TComponent* s) { WDirectXAfterStart(s); };
  h.OnAfterStop = [this](app::TComponent* s) { WDirectXAfterStop(s); };
  h.OnException = [this](app::TComponent* s) { WDirectXException(s); };
  h.OnAcceptVideoMode = [this](app::TComponent* s, const wdx::TVideoModeInfo& m, bool& a) {
    WDirectXAcceptVideoMode(s, m, a);
  };
  h.OnUpdateD3DDevice = [this](app::TComponent* s) { WDirectXUpdateD3DDevice(s); };
}

// Sets what does not depend on a running device; SetupScene follows when the host has started.
void TMainForm::ConfigureSceneComponents() {
  WDirect3DxFile1->AutoLoadResources = true;
  struct LightSettings {
    wdx::TWDirect3DLight* light;
    int index;
    wdx::TColor diffuse;
    float positionZ, attenuation0, attenuation1;
  };
  // The two colours are greys with equal channels: 11842740 is 0xB4B4B4 (180 each) and 15987699 is
  // 0xF3F3F3 (243 each).
  for (const LightSettings& l : {LightSettings{WDirect3DLight1, 0, 11842740, 0.0f, 2.0f, 1.0f},
                                 LightSettings{WDirect3DLight2, 1, 15987699, 50.0f, 0.02f, 0.01f}}) {
    l.light->LightIndex = l.index;
    l.light->SetLightType(d3d::D3DLIGHT_POINT);
    l.light->SetDiffuseColor(l.diffuse);
    l.light->SetSpecularColor(wdx::clBlack);
    l.light->SetAmbientColor(wdx::clBlack);
    l.light->SetPositionZ(l.positionZ);
    l.light->SetRange(25000);
    l.light->SetAttenuation0(l.attenuation0);
    l.light->SetAttenuation1(l.attenuation1);
    l.light->SetLightOn(true);
  }
  WDirectObject1->SetObjectType(wdx::dxotPlaneXY);
  WDirectObject1->SetSizeX(60);
  WDirectObject1->SetSizeY(40);
  WDirectObject1->SetSizeZ(1);
  WDirectObject1->SetTextureFactor(1);
  WDirectObject1->SetIndexed(false);
  WDirectObject1->NegativeNormal = false;
  for (wdx::TWDirect3DTexture* t : {WDirect3DTexture1, WDirect3DTexture2}) {
    t->Flags = wdx::d3dTRANSPARENTBLACK | wdx::d3dCREATEWITHALPHA;
    t->SurfaceDimension = wdx::sdFromFile;
  }
  for (wdx::TWDirectDrawSurface* s : {WDirectDrawSurface2, surfFont}) {
    s->Bits = 0;
    s->UseFile = true;
    s->SurfaceDimension = wdx::sdFromFile;
    s->AutoStart = true;
  }
  // The frame and the font need different keys: with fuchsia as its key the frame can contain
  // black.
  WDirectDrawSurface2->SetColorKey(wdx::clFuchsia);
  surfFont->SetColorKey(wdx::clBlack);
  wdx::TWDirectDrawFlexibleSurface& f = *WDirectDrawFlexibleSurface1;
  f.AutoStart = true;
  f.ColorKey = wdx::clFuchsia;
  f.SurfaceType = wdx::dxstImageList;
  f.SurfaceDimension = wdx::sdFromFile;
  f.MemoryType = wdx::dxmtAuto;
}

// Unpacks the assets before the first paint starts the host, whose surfaces load from files. The
// size set here lasts only until bStartClick.
void TMainForm::FormCreate(app::TComponent*) {
  MusicEngine = new music::TModEngine(this);
  SetClientWidth(319);
  SetClientHeight(126);
  UnpackAssets();
}

void TMainForm::FormPaint(app::TComponent*) {
  // Cleared before the start, so that a further paint cannot start the demo a second time.
  OnPaint.Clear();
  bStartClick(this);
}

void TMainForm::bStartClick(app::TComponent*) {
  Color = 0;
  // A fresh copy of the table; EnableButtons later changes the copy and never the table.
  for (int i = 0; i < 6; ++i) State.Buttons[static_cast<std::size_t>(i)] = kButtonTable[i];
  State.DebugAngle = -1.0;
  SetBorderStyle(app::bsNone);
  // The host is still stopped at this point, so the WM_SIZE branch of WndProc does not restart it.
  SetClientWidth(596);
  SetClientHeight(692);
  SetCaption("NORVISK - Zazodi");
  Panel1->Visible = false;
  // Falls back to 1024 x 768 when there is no application or display to ask.
  const int screenWidth = app::Application && app::Application->Display() ? app::Application->Display()->ScreenWidth() : 1024;
  const int screenHeight = app::Application && app::Application->Display() ? app::Application->Display()->ScreenHeight() : 768;
  // Centres the window: on 1024 x 768 the corner is at 512 - 298 = 214 and 384 - 346 = 38.
  SetBounds(screenWidth / 2 - ClientWidth() / 2, screenHeight / 2 - ClientHeight() / 2);
  WDirectX->StartAll();
}

void TMainForm::Button1Click(app::TComponent*) { Close(); }

// The flag is left alone, so this handler never refuses the close; it only stops the host in time.
void TMainForm::FormCloseQuery(app::TComponent*, bool&) {
  if (WDirectX->Active()) {
    WDirectX->StopAll();
    Invalidate(true);
  }
}

void TMainForm::FormClose(app::TComponent*, app::TCloseAction&) {
  WDirectX->StopAll();
  // MusicOn is set only once the first song has been started without an error, so an engine that
  // failed is not stopped here. An error from Stop must not keep the form from closing.
  if (State.MusicOn) {
    try {
      MusicEngine->Stop();
    } catch (...) {
    }
  }
  delete MusicEngine;
  MusicEngine = nullptr;
  NfoEdit.reset();
}

void TMainForm::FormKeyDown(app::TComponent*, app::TKey& key, app::TShiftState shift) {
  // The comparison is exact: plain keys need no modifier at all, and the shortcuts below need Ctrl
  // alone. The credits ignore plain keys, but the Ctrl shortcuts still work there.
  if (shift == 0) {
    if (State.DemoState == 2) return;
    if (key == app::VK_ESCAPE) {
      Close();
      return;
    }
    // Only sets a flag, which holds until the key or a mouse button is released, so scrolling can
    // go on between key events.
    if (State.DemoState == 1 && key == app::VK_UP) State.NfoUp = true;
    if (State.DemoState == 1 && key == app::VK_DOWN) State.NfoDown = true;
  } else if (shift == app::ssCtrl) {
    if (key == 'D') State.ShowDebug = !State.ShowDebug;
    if (key == 'F') State.FrameSync = !State.FrameSync;
  }
}

void TMainForm::FormKeyUp(app::TComponent*, app::TKey& key, app::TShiftState shift) {
  if (shift != 0) return;
  if (key == app::VK_UP) State.NfoUp = false;
  if (key == app::VK_DOWN) State.NfoDown = false;
}

// Clears both directions wherever the pointer is, so a release outside the scroll button ends the
// scrolling too.
void TMainForm::FormMouseUp(app::TComponent*, app::TMouseButton, app::TShiftState, int, int) {
  State.NfoUp = false;
  State.NfoDown = false;
}

void TMainForm::FormMouseDown(app::TComponent*, app::TMouseButton, app::TShiftState, int, int) {
  if (State.DemoState == 2) return;
  for (int i = 0; i < 6; ++i) {
    const TImageButton& b = State.Buttons[static_cast<std::size_t>(i)];
    // Uses the position recorded by HandleHitTest, not the event's own coordinates, so that clicks
    // and hover agree.
    if (!b.Enabled || !b.Contains(State.MouseX, State.MouseY)) continue;
    bool stop = false;
    ClickButton(i, stop);
    // Button 0 enables buttons 3 to 5, which this loop has yet to reach; without the return, one
    // of them under the same point would take the same click.
    if (stop) return;
  }
}

// Buttons 0 to 2 belong to the main view (open the viewer, next song, credits) and 3 to 5 to the
// viewer (back, up, down). stop is set when the enabled group changes.
void TMainForm::ClickButton(int index, bool& stop) {
  switch (index) {
    case 0:
      State.DemoState = 1;
      EnableButtons(State, true);
      stop = true;
      break;
    case 1: NextSong(); break;
    // From here DrawCredits counts the frames and closes the form.
    case 2: State.DemoState = 2; break;
    case 3:
      State.DemoState = 0;
      EnableButtons(State, false);
      stop = true;
      break;
    case 4: State.NfoUp = true; break;
    default: State.NfoDown = true; break;
  }
}

// Errors of the music are swallowed; the song index has moved on already.
void TMainForm::NextSong() {
  if (!State.MusicOn) return;
  // After the last song the index returns to 0.
  State.CurrentSong = (State.CurrentSong + 1) % kSongCount;
  try {
    MusicEngine->Stop();
    const TSong& song = Songs[static_cast<std::size_t>(State.CurrentSong)];
    // A negative FileIndex means there is no file to play; the old song is stopped and the title
    // still changes.
    if (song.FileIndex >= 0) MusicEngine->Play(TempFiles[static_cast<std::size_t>(song.FileIndex)]);
    // Reached only if nothing failed; DrawScroller then shows the new title before it scrolls
    // again.
    State.TitleFrames = 0;
  } catch (...) {
  }
}

void TMainForm::WndProc(app::TMessage& message) {
  // While the form goes, its components give back what they changed: nothing is restarted.
  if (Destroying()) {
    TForm::WndProc(message);
    return;
  }
  switch (message.Msg) {
    case app::WM_MOVE:
      // The output rectangle is in screen terms, so the host has to learn of each move.
      if (WDirectX && WDirectX->Active()) WDirectX->UpdateOutputRect();
      TForm::WndProc(message);
      break;
    case app::WM_EXITSIZEMOVE:
      if (WDirectX && WDirectX->Active()) WDirectX->UpdateOutputRect();
      TForm::WndProc(message);
      break;
    case app::WM_SIZE:
      // The form handles the message first, so that the client size read below is the new one.
      TForm::WndProc(message);
      if (WDirectX && WDirectX->Active() && !WDirectX->IsFullScreen()) {
        // Keeps the client area at least one pixel each way, because the host is started again at
        // this size.
        if (ClientWidth() < 1) SetClientWidth(1);
        if (ClientHeight() < 1) SetClientHeight(1);
        // The order matters: stopping clears SceneStarted through WDirectXAfterStop, without which
        // RestoreUnpackedAssets would return at once, and the files must be back before StartAll
        // loads them.
        WDirectX->StopAll();
        WDirectX->UpdateOutputRect();
        RestoreUnpackedAssets();
        WDirectX->StartAll();
      }
      break;
    case app::WM_NCHITTEST: HandleHitTest(message); break;
    default: TForm::WndProc(message); break;
  }
}

// Every pointer position passes here: it is recorded, and only the six button rectangles stay
// client area; the rest of the window drags it.
void TMainForm::HandleHitTest(app::TMessage& message) {
  TForm::WndProc(message);
  // Anything that the form does not call client area keeps its own result and records no position.
  if (message.Result != app::HTCLIENT) return;
  // The message carries screen coordinates, and the form has no border, so subtracting the corner
  // gives client ones: 300, 200 with the window at 214, 38 becomes 86, 162.
  State.MouseX = static_cast<int>(app::LowWord(message.LParam)) - Left();
  State.MouseY = static_cast<int>(app::HighWord(message.LParam)) - Top();
  // Enabled is not tested, so the places of hidden buttons do not drag the window either.
  for (const TImageButton& b : State.Buttons) {
    if (b.Contains(State.MouseX, State.MouseY)) return;
  }
  // The window system treats this as the title bar, so pressing here moves the window.
  message.Result = app::HTCAPTION;
}

// The scene setup deleted the unpacked images after the first start; a restart must find them
// again, so they are unpacked anew (and deleted again by the next scene setup).
void TMainForm::RestoreUnpackedAssets() {
  // One file stands for the whole set: if it exists, nothing is unpacked.
  if (State.SceneStarted || std::filesystem::exists(TempFiles[13])) return;
  UnpackAssets();
}

void TMainForm::WDirectXAfterStart(app::TComponent*) {
  if (State.SceneStarted) return;
  // Set before the work below, so a repeated start event does nothing until WDirectXAfterStop
  // clears it.
  State.SceneStarted = true;
  // If the music fails, MusicOn stays as it was and the scene is set up all the same.
  try {
    const TSong& first = Songs[0];
    if (first.FileIndex >= 0) MusicEngine->Play(TempFiles[static_cast<std::size_t>(first.FileIndex)]);
    State.MusicOn = true;
  } catch (...) {
  }
  SetupScene();
  // Ties the clipper to this window, so that drawing to the primary surface stays within its
  // visible part.
  WDirectDrawClipper1->SetHWnd(Handle());
  WDirectX->Primary->SetClipper(WDirectDrawClipper1);
}

void TMainForm::WDirectXAfterStop(app::TComponent*) { State.SceneStarted = false; }

void TMainForm::WDirectXAcceptVideoMode(app::TComponent*, const wdx::TVideoModeInfo& mode, bool& accept) {
  // Refuses palette modes; for deeper ones the flag keeps the value it came with.
  if (mode.Bits <= 8) accept = false;
}

void TMainForm::WDirectXUpdateD3DDevice(app::TComponent*) {
  int chosen = 0;
  for (int i = 0; i < WDirectX->D3DDeviceCount(); ++i) {
    wdx::Td3dDeviceInfo info;
    WDirectX->GetD3DDeviceInfo(i, info);
    // The last hardware device wins: with hardware at 1 and 2 the choice is 2. Without any, device
    // 0 is used.
    if (info.Hardware) chosen = i;
  }
  WDirectX->SetD3DDeviceIndex(chosen);
}

// The text is fixed, whatever error the host reports.
void TMainForm::WDirectXException(app::TComponent*) {
  win::MessageBox(
      "Unknown error occurred!\r\n\r\nPlease verify that you have DirectX 7 (or newer) and a 3D capable "
      "display-adapter.",
      "Error", win::MB_ICONERROR | win::MB_OK);
}

}  // namespace demo
