// TMainForm: the demo. It owns the host and every component, keeps the controller's state (the
// three demo states, the six image buttons, the pointer position, the scroll requests), answers
// keys, clicks and the hit test, plays the songs, and supplies the frame routine.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "demo/temp_files.h"
#include "platform/app/controls.h"
#include "platform/app/form.h"
#include "platform/app/strings.h"
#include "platform/d3d/d3dtypes.h"
#include "platform/ddraw/ddraw.h"
#include "wdx/enumeration.h"

namespace wdx {
class TWDirectX;
class TWDirectDrawClipper;
class TWDirect3DxFile;
class TWDirect3DLight;
class TWDirectObject;
class TWDirect3DTexture;
class TWDirectDrawSurface;
class TWDirectDrawFlexibleSurface;
}  // namespace wdx
namespace shaper {
class TFormShaper;
}
namespace music {
class TModEngine;
}

namespace demo {

struct TImageButton {
  bool Enabled = false;
  bool Hover = false;
  int ImageA = 0;
  int ImageB = 0;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  // Strictly inside: the edges belong to no button.
  bool Contains(int x, int y) const { return Left < x && x < Left + Width && Top < y && y < Top + Height; }
};

// The six buttons on the frame as they start: read the text, next song, credits (enabled), then
// back, up and down for the text viewer; images ImageA (normal) and ImageB (lit), rectangle.
inline constexpr TImageButton kButtonTable[6] = {
    {true, false, 0, 1, 125, 117, 116, 42},  {true, false, 2, 3, 241, 117, 108, 42},
    {true, false, 4, 5, 349, 117, 119, 42},  {false, false, 6, 7, 125, 117, 132, 42},
    {false, false, 8, 9, 257, 117, 75, 42}, {false, false, 10, 11, 332, 117, 136, 42},
};

// The controller's state (one form, one set).
struct ControllerState {
  int DemoState = 0;  // 0 scroller, 1 NFO viewer, 2 credits
  std::array<TImageButton, 6> Buttons{};
  int MouseX = 0, MouseY = 0;
  bool NfoUp = false, NfoDown = false;
  bool ShowDebug = false;
  bool FrameSync = true;
  bool SceneStarted = false;
  bool MusicOn = false;
  int CurrentSong = 0;
  int TitleFrames = 1000;
  double DebugAngle = 0;
  // Frame loop and scene.
  std::uint32_t FrameTick = 0;
  double WavePhase = 0.0;
  double ScrollPos = 692.0;
  int CreditFrames = 0;
  double CamX = 0, CamY = 0, CamZ = 0;
  int NfoTop = 0;
};

class TMainForm : public app::TForm {
 public:
  explicit TMainForm(app::TComponent* owner);
  ~TMainForm() override;

  // Form events.
  void FormCreate(app::TComponent* sender);
  void FormPaint(app::TComponent* sender);
  void bStartClick(app::TComponent* sender);
  void Button1Click(app::TComponent* sender);
  void FormCloseQuery(app::TComponent* sender, bool& canClose);
  void FormClose(app::TComponent* sender, app::TCloseAction& action);
  void FormKeyDown(app::TComponent* sender, app::TKey& key, app::TShiftState shift);
  void FormKeyUp(app::TComponent* sender, app::TKey& key, app::TShiftState shift);
  void FormMouseDown(app::TComponent* sender, app::TMouseButton button, app::TShiftState shift, int x, int y);
  void FormMouseUp(app::TComponent* sender, app::TMouseButton button, app::TShiftState shift, int x, int y);
  void FormMouseMove(app::TComponent*, app::TShiftState, int, int) {}

  // Host events.
  void WDirectXAfterStart(app::TComponent* sender);
  void WDirectXAfterStop(app::TComponent* sender);
  void WDirectXAcceptVideoMode(app::TComponent* sender, const wdx::TVideoModeInfo& mode, bool& accept);
  void WDirectXUpdateD3DDevice(app::TComponent* sender);
  void WDirectXException(app::TComponent* sender);
  void WDirectXIdle(app::TComponent* sender, bool& done);

  // The frame's pieces.
  void DrawFontText(int x, int y, bool centred, std::string_view text);
  void UnpackAssets();
  void SetupScene();
  void UpdateCamera();
  void RenderScene();
  void RenderWorld();
  void DrawBillboard(int x, int z, int y, int angle, int sizeX, int sizeY, ddraw::IDirectDrawSurface7* texture);
  void DrawNfo();

  ControllerState State;
  TTempFiles TempFiles;
  TSongs Songs;
  std::unique_ptr<app::TStrings> NfoEdit;

  // Components, in the order of the form description.
  wdx::TWDirectX* WDirectX = nullptr;
  wdx::TWDirectDrawClipper* WDirectDrawClipper1 = nullptr;
  wdx::TWDirect3DxFile* WDirect3DxFile1 = nullptr;
  wdx::TWDirect3DLight* WDirect3DLight1 = nullptr;
  wdx::TWDirect3DLight* WDirect3DLight2 = nullptr;
  wdx::TWDirectObject* WDirectObject1 = nullptr;
  wdx::TWDirect3DTexture* WDirect3DTexture1 = nullptr;
  wdx::TWDirect3DTexture* WDirect3DTexture2 = nullptr;
  wdx::TWDirectDrawSurface* WDirectDrawSurface2 = nullptr;
  wdx::TWDirectDrawSurface* surfFont = nullptr;
  wdx::TWDirectDrawFlexibleSurface* WDirectDrawFlexibleSurface1 = nullptr;
  shaper::TFormShaper* FormShaper1 = nullptr;
  app::TPanel* Panel1 = nullptr;
  app::TComboBox* cbDriver = nullptr;
  app::TComboBox* cb3Ddevice = nullptr;
  app::TComboBox* ComboBox1 = nullptr;
  app::TButton* bStart = nullptr;
  app::TButton* Button1 = nullptr;
  music::TModEngine* MusicEngine = nullptr;

 protected:
  void WndProc(app::TMessage& message) override;

 private:
  void CreateComponents();
  void ConfigureHost();
  void ConfigureSceneComponents();
  void HandleHitTest(app::TMessage& message);
  void ClickButton(int index, bool& stop);
  void NextSong();
  void RestoreUnpackedAssets();
  void DrawDebugLine(int fps);
  void DrawScroller();
  bool DrawCredits();
  void DrawButtons();

  d3d::D3DMATRIX worldBase_{};
};

}  // namespace demo
