// TWDirectX, the host of the family: enumerates drivers, devices, modes and z-buffer formats,
// brings DirectDraw and Direct3D up and down with the other components of its owner, offers the
// per-frame services, keeps the surface registry, logs, and routes errors.
// Components the host starts and stops derive from THostedComponent (wdx/hosted_component.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/component.h"
#include "platform/win/com.h"
#include "platform/win/geometry.h"
#include "wdx/enumeration.h"
#include "wdx/hosted_component.h"
#include "wdx/types.h"

namespace app {
// Forward declarations are enough in this header because it only points to these types or holds
// them through ComPtr; a source file that calls into them has to include the matching platform
// header itself.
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
namespace dsound {
class IDirectSound;
}

namespace wdx {

class TWDirectDrawBasicSurface;
// This type stays incomplete here although the registry owns its objects through unique_ptr, so
// code that can destroy an entry must see the full definition.
class TSurfaceContainer;

using TAcceptDriverEvent = app::TEvent<app::TComponent*, const TDriverInfo&, bool&>;
using TAcceptVideoModeEvent = app::TEvent<app::TComponent*, const TVideoModeInfo&, bool&>;
using TAcceptD3DDeviceEvent = app::TEvent<app::TComponent*, const Td3dDeviceInfo&, bool&>;
using TAcceptZBufferEvent = app::TEvent<app::TComponent*, const TDDPixelFormat_DX6&>;

// The exception every RaiseError of the family throws; its message is the composed text.
class EWDirectXError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The lists and selections form a chain: choosing a driver releases and re-creates the COM
// objects, choosing a 3D device rebuilds the z-buffer list, and choosing a video mode stops and
// restarts a running host. The frame services then work on the selected mode, the surfaces and the
// cached rectangles, and several of them check active_ before they touch DirectX objects.
class TWDirectX : public app::TComponent {
 public:
  explicit TWDirectX(app::TComponent* owner);
  // The destructor has to be defined in a source file where TSurfaceContainer is complete; an
  // inline or defaulted one here would make the registry's unique_ptr delete an incomplete type.
  ~TWDirectX() override;
  void Loaded() override;

  // --- published properties -------------------------------------------------------------
  app::TComboBox* ComboBoxDrivers = nullptr;
  // A combo box is optional: with a null pointer the list and the selection still work and only
  // the display is skipped. The matching Change handler does read the pointer directly, so it may
  // run only while the combo is set.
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
  TAcceptVideoModeEvent OnAcceptVideoMode;
  TAcceptDriverEvent OnAcceptDriver;
  TAcceptD3DDeviceEvent OnAcceptD3DDevice;
  TAcceptZBufferEvent OnAcceptZBuffer;
  bool AlwaysStopOnDeActivating = true;
  std::string PathImages = "images/";
  std::string Path3DxFiles = "xfiles/";
  std::string PathWaves = "waves/";
  TdxCoopLevel dxCoopLevel = dxclAuto;
  // GetVideoModes reads this while it builds the list: dxvmOnlyFullScreen leaves out the windowed
  // entry and dxvmOnlyWindowed skips the display modes. Changing it later has no effect on the
  // list until the modes are enumerated again.
  TdxVideoMode dxVideoMode = dxvmAuto;
  float vpMinZ = 0.0f;
  float vpMaxZ = 1.0f;
  // This must agree with the render target. ClearRecViewPort asks for a depth clear whenever it is
  // true, and Direct3D fails that clear when no z-buffer is attached, which ends in RaiseError.
  bool UseZBuffer = false;
  // UpdateOutputRect uses this in windowed mode only if it really is a TForm; for null or another
  // kind of control both rectangles keep their previous values.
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
  // Because this does not return, callers need no return statement or fallback value after it;
  // ClearRecViewPort, CreateClipper and CreatePalette end on it when a call fails.
  [[noreturn]] void RaiseError(std::uint8_t kind, const std::string& msg, win::HRESULT code);
  const std::string& LastError() const { return lastError_; }

  // --- state the family reads -----------------------------------------------------------
  app::TForm* OwnerForm = nullptr;
  // This can be null, in which case GetVideoModes leaves an empty list. CreateClipper and
  // CreatePalette use it without a check, so they need it to be present.
  win::ComPtr<ddraw::IDirectDraw7> DDraw;
  win::ComPtr<d3d::IDirect3D7> D3D;
  // The render-state wrappers and ApplyMaterial dereference this without looking at active_, so
  // they may be called only while a device exists.
  win::ComPtr<d3d::IDirect3DDevice7> D3DDevice;
  win::ComPtr<ddraw::IDirectDrawSurface7> ZBuffer;
  win::ComPtr<win::IUnknown> DInput;  // the IDirectInput7A object
  win::ComPtr<dsound::IDirectSound> DSound;
  bool Hardware = false;
  // SetAlphaTest does nothing while this is false, so the alpha-test state then stays as it was.
  bool CanAlphaTest = false;
  TWDirectDrawBasicSurface* Primary = nullptr;
  TWDirectDrawBasicSurface* Back1 = nullptr;
  TWDirectDrawBasicSurface* Back2 = nullptr;
  TWDirectDrawBasicSurface* Back3 = nullptr;
  // In windowed mode Flip copies from this surface to Primary; in full screen the flip goes
  // through Primary alone.
  TWDirectDrawBasicSurface* BackBuffer = nullptr;
  // The destination of a windowed Flip, in screen coordinates; in full screen it starts at 0,0 and
  // spans the mode. It is a cached value, so UpdateOutputRect must run again after the window
  // moves or changes size.
  win::RECT OutputRect;
  // The part of the back buffer that a windowed Flip shows, in client coordinates, so its left and
  // top are 0 once UpdateOutputRect has set it.
  win::RECT SourceRect;
  std::uint8_t StartStage() const { return startStage_; }

  // --- application events (installed by the constructor) -------------------------------
  void AppActivate(app::TComponent* sender);
  void AppDeactivate(app::TComponent* sender);
  void AppException(app::TComponent* sender, const std::exception& error);
  void GetCOM();
  void ReleaseCOM();

  // --- start and stop ---------------------------------------------------------------------
  void StartAll();
  void StopAll();
  win::HRESULT Create3DSurface(bool systemMemory, bool videoMemory, int width, int height,
                               win::ComPtr<ddraw::IDirectDrawSurface7>& surface);
  win::HRESULT CreateZBufferSurface(bool systemMemory, bool videoMemory, const TDDPixelFormat_DX6& format,
                                    int width, int height, win::ComPtr<ddraw::IDirectDrawSurface7>& surface);

  // --- enumeration and selection ------------------------------------------------------------
  void GetDrivers();
  void SetDriverIndex(int value);
  TDriverInfo GetCurrentDriver() const;
  int DriverCount() const;
  std::string GetDriverText(int index) const;
  void GetVideoModes();
  void SetVideoModeIndex(int value);
  TVideoModeInfo GetCurrentVideoMode() const;
  int VideoModeCount() const;
  std::string GetVideoModeText(int index) const;
  void GetD3DDevices();
  void SetD3DDeviceIndex(int value);
  Td3dDeviceInfo GetCurrentD3DDevice() const;
  int D3DDeviceCount() const;
  // The result is false only if the devices were never enumerated; with a list present, an index
  // outside it throws EListError instead. GetZBufferInfo and GetTextureFormat follow the same
  // rule.
  bool GetD3DDeviceInfo(int index, Td3dDeviceInfo& info) const;
  std::string GetD3DDeviceText(int index) const;
  void GetZBuffers(const Td3dDeviceInfo& device);
  void SetZBufferIndex(int value);
  int ZBufferCount() const;
  bool GetZBufferInfo(int index, TDDPixelFormat_DX6& format) const;
  std::string GetZBufferText(int index) const;
  void GetTextureFormats(d3d::IDirect3DDevice7* device);
  int TextureFormatCount() const;
  bool GetTextureFormat(int index, TDDPixelFormat_DX6& format) const;
  // Called by the enumeration callbacks: raise the accept event, keep the entry if accepted.
  void AcceptDriver(const TDriverInfo& info);
  void AcceptVideoMode(const TVideoModeInfo& info);
  void AcceptD3DDevice(const Td3dDeviceInfo& info);
  void ComboBoxDriversChange(app::TComponent* sender);
  void ComboBoxVideoModesChange(app::TComponent* sender);
  void ComboBoxD3DDevicesChange(app::TComponent* sender);
  void ComboBoxZBufferChange(app::TComponent* sender);
  int DriverIndex() const { return driverIndex_; }
  int VideoModeIndex() const { return videoModeIndex_; }
  int D3DDeviceIndex() const { return d3dDeviceIndex_; }
  int ZBufferIndex() const { return zBufferIndex_; }

  // --- frame services ---------------------------------------------------------------------
  bool IsFullScreen() const;
  void UpdateOutputRect();
  int OutputWidth() const { return OutputRect.right - OutputRect.left; }
  int OutputHeight() const { return OutputRect.bottom - OutputRect.top; }
  void Flip();
  void FlipPrimary();
  // Call this once per presented frame, since each call counts as one frame and also restarts the
  // FrameTime measurement.
  int CalcFPS();
  void GetTextureMemory(int& total, int& free) const;
  void ClearViewPort(d3d::D3DCOLOR color);
  void ClearRecViewPort(d3d::D3DCOLOR color, int count, d3d::D3DRECT* rects);
  void SetDefaultRenderStates();
  // This and the HRESULT setters below hand back the device's result without raising or logging,
  // so a caller that cares about failure must test it.
  win::HRESULT ApplyMaterial(float diffuseR, float diffuseG, float diffuseB, float ambientR, float ambientG,
                             float ambientB, float specularR, float specularG, float specularB, float emissiveR,
                             float emissiveG, float emissiveB, float power);
  win::HRESULT ResetAlphaBlend();
  win::HRESULT SetAlphaBlend(bool enable);
  win::HRESULT DisableAlphaTest();
  void SetAlphaTest(int func, int ref);
  win::HRESULT SetAmbient(d3d::D3DCOLOR color);
  win::HRESULT SetZEnable(bool enable);
  win::HRESULT SetSpecularEnable(bool enable);
  win::HRESULT SetAntialias(int mode);
  win::HRESULT SetShadeMode(int mode);
  win::HRESULT SetFillMode(int mode);
  win::HRESULT SetCullMode(int mode);
  win::HRESULT SetColorKeyEnable(bool enable);
  win::HRESULT SetDitherEnable(bool enable);
  win::HRESULT SetTexturePerspective(bool enable);
  win::HRESULT EnableZWrite();
  void CreateClipper(win::ComPtr<ddraw::IDirectDrawClipper>& clipper);
  void CreatePalette(const ddraw::PALETTEENTRY* entries, win::ComPtr<ddraw::IDirectDrawPalette>& palette);
  // ClearViewPort derives its rectangle from this record. It starts zeroed, which describes an
  // empty area at the origin until a viewport is stored.
  d3d::D3DVIEWPORT7 ViewPort{};
  int FPS() const { return fps_; }
  int FrameTime() const { return frameTime_; }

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
  int FindTextureFormat(bool usePalette, bool useAlpha, int bitCount) const;

 private:
  bool idleEnabled_ = false;
  int backsurfaces_ = 0;
  TColor colorKey_ = 0;
  bool hasFocus_ = true;
  // Gates FlipPrimary, ClearRecViewPort and GetTextureMemory, and tells SetVideoModeIndex whether
  // a change of mode needs a stop and a restart.
  bool active_ = false;
  std::uint8_t startStage_ = 0;
  std::string lastError_;
  bool singleInstanceRefused_ = false;
  bool wasActive_ = false;
  TWDirectDrawBasicSurface* ownBackBuffer_ = nullptr;  // the fifth wrapper, BackBuffer until the first start
  bool restyled_ = false;
  int savedLeft_ = 0, savedTop_ = 0, savedWidth_ = 0, savedHeight_ = 0;
  ddraw::DDCAPS halCaps_{}, helCaps_{}, deviceCaps_{};

  // An absent list means "not enumerated yet" and an empty one means "enumerated, nothing kept".
  // The counts give 0 for both, except TextureFormatCount, but the text getters return an empty
  // string for the first and throw for the second.
  std::optional<std::vector<TDriverInfo>> drivers_;
  std::optional<std::vector<TVideoModeInfo>> videoModes_;
  std::optional<std::vector<Td3dDeviceInfo>> d3dDevices_;
  std::optional<std::vector<TDDPixelFormat_DX6>> zBuffers_;
  std::optional<std::vector<TDDPixelFormat_DX6>> textureFormats_;
  // Minus one means that nothing has been selected. The setters store only an index inside the
  // current list and otherwise keep the old one; rebuilding a list does not reset its index, so
  // after an empty enumeration the old number remains and looking it up throws.
  int driverIndex_ = -1, videoModeIndex_ = -1, d3dDeviceIndex_ = -1, zBufferIndex_ = -1;

  // Frames counted since fpsStart_; CalcFPS sets it back to 0 when it closes a window.
  int frameCount_ = 0;
  // Both are unsigned 32-bit tick values, so the differences stay right when the system's
  // millisecond counter wraps to zero.
  std::uint32_t lastTick_ = 0, fpsStart_ = 0;
  int frameTime_ = 0;
  // The rate of the last closed window; it holds steady between windows rather than following
  // single frames.
  int fps_ = 0;

  // The registry owns its containers, so a raw pointer to one dangles as soon as that entry is
  // destroyed or the list is dropped.
  std::optional<std::vector<std::unique_ptr<TSurfaceContainer>>> registry_;

  // Start-sequence helpers.
  [[noreturn]] void FailStart(std::uint8_t stage, std::uint8_t kind, const std::string& message, win::HRESULT code);
  [[noreturn]] void FailStartWithText(std::uint8_t stage, const std::string& text);
  // A stage that ends in an exception of its own (an empty device or z-buffer list) gives back
  // what the start made before it, as a failing call does, and lets the exception go on.
  [[noreturn]] void ReleaseAndRethrow(std::uint8_t stage);
  void StartDirectDraw(bool exclusive);
  void StartDirect3D();
  void CreateRenderTarget();
  void CreateZBuffer(bool videoMemory);
  void StartComponents();
  void StopComponents();
  bool Enabled(HostedKind kind) const;
  void RestoreWindow();
  win::HWND OwnerWindow() const;
  void WriteTrace(const std::string& text) const;
  void CreateDirectInput();

  // Surface-registry helpers (the request type is private to the registry's source file).
  void LoadSurfaceImage(const std::string& name, void* request);
  void CreatePlainSurface(void* request, TdxMemoryType memoryType, TdxSurfaceType type, Td3dTextr flags);
  void CreateTextureSurface(void* request, Td3dTextr flags, int stage, TdxSurfaceType type,
                            ddraw::IDirectDrawSurface7* parent, int mipMapCount);
  int RegisterSurface(const std::string& name, void* request, TColor colorKey, TdxSurfaceType type,
                      ddraw::IDirectDrawSurface7* parent);
};

}  // namespace wdx
