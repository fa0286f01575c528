// TWDirectX, the host of the family: enumerates drivers, devices, modes and z-buffer formats,
// brings DirectDraw and Direct3D up and down with the other components of its owner, offers the
// per-frame services, keeps the surface registry, logs, and routes errors.
// Components the host starts and stops derive from THostedComponent (wdx/hosted_component.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/component.h"
#include "platform/win/com.h"
#include "platform/win/geometry.h"
#include "wdx/hosted_component.h"
#include "wdx/types.h"

namespace app {
class TForm;
class TWinControl;
class TComboBox;
}  // namespace app
namespace ddraw {
class IDirectDraw7;
class IDirectDrawSurface7;
class IDirectDrawClipper;
class IDirectDrawPalette;
}  // namespace ddraw
namespace d3d {
class IDirect3D7;
class IDirect3DDevice7;
}  // namespace d3d
namespace dinput {
class IDirectInput7A;
}
namespace dsound {
class IDirectSound;
}

namespace wdx {

class TWDirectDrawBasicSurface;
class TSurfaceContainer;
struct TDriverInfo;
struct TVideoModeInfo;
struct Td3dDeviceInfo;
struct HostEnumeration;

// The exception every RaiseError of the family throws; its message is the composed text.
class EWDirectXError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TWDirectX : public app::TComponent {
 public:
  explicit TWDirectX(app::TComponent* owner);
  ~TWDirectX() override;
  void Loaded() override;

  // --- published properties -------------------------------------------------------------
  app::TComboBox* ComboBoxDrivers = nullptr;
  app::TComboBox* ComboBoxD3DDevices = nullptr;
  app::TComboBox* ComboBoxVideoModes = nullptr;
  app::TComboBox* ComboBoxZBuffer = nullptr;
  bool AutoStart = false;
  bool DisableDirectDraw = false;
  bool DisableDirect3D = true;
  bool DisableDirectSound = true;
  bool DisableDirectInput = true;
  bool ExceptionIgnore = false;
  std::string LogFile = "Log.log";
  TdxLogging LogType = dxlogNone;
  TIdleEvent OnIdle;
  TSomeEvent OnActivating, OnDeActivating, OnBeforeStart, OnAfterStart, OnAfterStop, OnException;
  TSomeEvent OnUpdateVideoMode, OnUpdateDriver, OnUpdateD3DDevice, OnUpdateZBuffer;
  bool AlwaysStopOnDeActivating = true;
  std::string PathImages = "images/";
  std::string Path3DxFiles = "xfiles/";
  std::string PathWaves = "waves/";
  TdxCoopLevel dxCoopLevel = dxclAuto;
  TdxVideoMode dxVideoMode = dxvmAuto;
  float vpMinZ = 0.0f;
  float vpMaxZ = 1.0f;
  bool UseZBuffer = false;
  app::TWinControl* OutputControl = nullptr;

  bool IdleEnabled() const { return idleEnabled_; }
  void SetIdleEnabled(bool value);
  int Backsurfaces() const { return backsurfaces_; }
  void SetBacksurfaces(int value);
  TColor ColorKey() const { return colorKey_; }
  void SetColorKey(TColor value);
  bool HasFocus() const { return hasFocus_; }
  bool Active() const { return active_; }

  // --- log and errors ---------------------------------------------------------------------
  void WriteLog(const std::string& text) const;
  void FormatError(std::uint8_t kind, const std::string& msg, std::string& text, win::HRESULT code) const;
  [[noreturn]] void RaiseError(std::uint8_t kind, const std::string& msg, win::HRESULT code);
  const std::string& LastError() const { return lastError_; }

  // --- state the family reads -----------------------------------------------------------
  app::TForm* OwnerForm = nullptr;
  win::ComPtr<ddraw::IDirectDraw7> DDraw;
  win::ComPtr<d3d::IDirect3D7> D3D;
  win::ComPtr<d3d::IDirect3DDevice7> D3DDevice;
  win::ComPtr<ddraw::IDirectDrawSurface7> ZBuffer;
  win::ComPtr<dinput::IDirectInput7A> DInput;
  win::ComPtr<dsound::IDirectSound> DSound;
  bool Hardware = false;
  bool CanAlphaTest = false;
  TWDirectDrawBasicSurface* Primary = nullptr;
  TWDirectDrawBasicSurface* Back1 = nullptr;
  TWDirectDrawBasicSurface* Back2 = nullptr;
  TWDirectDrawBasicSurface* Back3 = nullptr;
  TWDirectDrawBasicSurface* BackBuffer = nullptr;
  win::RECT OutputRect;
  win::RECT SourceRect;
  std::uint8_t StartStage() const { return startStage_; }

  // --- surface registry ---------------------------------------------------------------------
  int CreateNewSurface(const std::string& name, Td3dTextr flags, int width, int height, int bits, TColor colorKey,
                       int stage, TdxMemoryType memoryType, TddSurfaceDimension surfaceDimension,
                       TdxSurfaceType surfaceType, ddraw::IDirectDrawSurface7* parent, int mipMapCount);
  void DestroySurface(int index);
  void DestroySurface(const std::string& name);
  int IndexOfSurface(const std::string& name) const;
  TSurfaceContainer* GetSurfaceContainer(int index) const;
  TSurfaceContainer* FindSurfaceContainer(const std::string& name) const;
  void GetSurfaceByName(const std::string& name, win::ComPtr<ddraw::IDirectDrawSurface7>& surface) const;

 private:
  bool idleEnabled_ = false;
  int backsurfaces_ = 0;
  TColor colorKey_ = 0;
  bool hasFocus_ = true;
  bool active_ = false;
  std::uint8_t startStage_ = 0;
  std::string lastError_;
  bool singleInstanceRefused_ = false;
};

}  // namespace wdx
