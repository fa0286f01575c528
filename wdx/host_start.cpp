// StartAll and StopAll: the host's start sequence with its numbered stages, and the stop that
// releases exactly what the last start reached, in reverse order.
#include <cstdio>

#include "platform/app/application.h"
#include "platform/app/form.h"
#include "platform/d3d/d3d.h"
#include "platform/ddraw/ddraw.h"
#include "platform/win/clock.h"
#include "wdx/basic_surface.h"
#include "wdx/host.h"
#include "wdx/surface_registry.h"

namespace wdx {

// Does not return: it ends in the throw of FailStartWithText, so callers need no return after it
// and may rely on the step having succeeded in the lines that follow.
void TWDirectX::FailStart(std::uint8_t stage, std::uint8_t kind, const std::string& message, win::HRESULT code) {
  std::string text;
  FormatError(kind, message, text, code);
  FailStartWithText(stage, text);
}

void TWDirectX::FailStartWithText(std::uint8_t stage, const std::string& text) {
  // The stage names the step that failed, and StopAll releases a step only when the stage is
  // greater than its number. A failure at 5, creating the primary, restores the display mode (5 >
  // 4) but does not stop Primary (5 > 5 is false).
  startStage_ = stage;
  if (LogType == dxlogAll) WriteLog("TWDirectX.StartAll - Error:" + text);
  StopAll();
  throw EWDirectXError(text);
}

// May be called only from inside a catch block, since a bare throw without a current exception
// ends the program. The caller receives the original exception, after the host has been stopped.
void TWDirectX::ReleaseAndRethrow(std::uint8_t stage) {
  startStage_ = stage;
  StopAll();
  throw;
}

void TWDirectX::StartAll() {
  lastError_.clear();
  // This runs even when the host is already active, and before OutputControl gets its default, so
  // a handler can still choose the output control.
  OnBeforeStart(this);
  if (!OutputControl) OutputControl = OwnerForm;
  if (active_) {
    WriteTrace("TWDirectX.StartAll - Already active");
    return;
  }
  restyled_ = false;
  // The bounds are saved before the full-screen restyling below changes the window, so that
  // RestoreWindow can put them back.
  savedLeft_ = OwnerForm->Left();
  savedTop_ = OwnerForm->Top();
  savedWidth_ = OwnerForm->Width();
  savedHeight_ = OwnerForm->Height();
  WriteTrace("TWDirectX.StartAll");
  // A windowed host may also be exclusive, which gives it a flip chain as in full screen; the
  // display mode is decided separately in StartDirectDraw.
  const bool exclusive = IsFullScreen() || dxCoopLevel == dxclAlwaysExclusive;
  startStage_ = 1;
  wasActive_ = false;
  // Any earlier registry is dropped here, and its containers free the wrappers they own. Indexes
  // from before the start are no longer valid.
  registry_.emplace();
  if (!DisableDirectDraw && IsFullScreen()) {
    OwnerForm->SetBorderStyle(app::bsNone);
    OwnerForm->SetFormStyle(app::fsStayOnTop);
    restyled_ = true;
    // Pending messages are handled now, so that the window has taken its new style before
    // DirectDraw uses it.
    if (app::Application) app::Application->ProcessMessages();
  }
  WriteTrace("TWDirectX.StartAll - Start DirectDraw");
  if (!DisableDirectDraw) StartDirectDraw(exclusive);
  // BackBuffer and Back1 are one object from here on: CreateRenderTarget starts it through
  // BackBuffer, and StartDirect3D hands Back1's surface to the device.
  BackBuffer = Back1;
  WriteTrace("TWDirectX.StartAll - Start Direct3D");
  if (!DisableDirect3D) StartDirect3D();
  WriteTrace("TWDirectX.StartAll - Start DirectSound");
  // Sound and input are only checked for presence here; the individual buffers and devices are
  // opened by their components in StartComponents.
  if (!DisableDirectSound && !DSound) FailStart(19, ekNone, "TWDirectX.StartAll - No COM for DirectSound", 0);
  if (!DisableDirectInput && !DInput) FailStart(20, ekNone, "TWDirectX.StartAll - No COM for DirectInput", 0);
  WriteTrace("TWDirectX.StartAll - Finding other components");
  bool componentsStarted = true;
  try {
    StartComponents();
  } catch (...) {
    componentsStarted = false;  // the component's own exception is swallowed
  }
  if (!componentsStarted) FailStartWithText(21, "TWDirectX.StartAll - Failed to start other component");
  // Timing starts after the slow part of the start, so the first frame does not count the loading
  // time.
  fpsStart_ = lastTick_ = win::GetTickCount();
  frameTime_ = 0;
  frameCount_ = 0;
  active_ = true;
  // This is above every threshold in StopAll, so a normal stop goes through all release steps.
  startStage_ = 22;
  WriteTrace("TWDirectX.StartAll - All ok");
  OnAfterStart(this);
  // StopAll clears the application's idle handler, so the stored setting has to be applied again
  // at each start.
  SetIdleEnabled(idleEnabled_);
}

void TWDirectX::StartDirectDraw(bool exclusive) {
  if (!DDraw) FailStart(2, ekNone, "TWDirectX.StartAll - No COM for DirectDraw", 0);
  WriteTrace("TWDirectX.StartAll - DirectDraw: Coop Level");
  const win::DWORD level = exclusive ? (ddraw::DDSCL_FULLSCREEN | ddraw::DDSCL_ALLOWREBOOT |
                                        ddraw::DDSCL_NOWINDOWCHANGES | ddraw::DDSCL_EXCLUSIVE)
                                     : ddraw::DDSCL_NORMAL;
  // The cooperative level has to come first: DirectDraw refuses to create surfaces without one,
  // and changing the display mode depends on it.
  win::HRESULT hr = DDraw->SetCooperativeLevel(OwnerWindow(), level);
  if (win::FAILED(hr)) FailStart(3, ekDirectDraw, "TWDirectX.StartAll - Setting DirectDraw coop level", hr);
  WriteTrace("TWDirectX.StartAll - DirectDraw: Resolution");
  TVideoModeInfo mode = GetCurrentVideoMode();
  if (!mode.Windowed) {
    hr = DDraw->SetDisplayMode(mode.Width, mode.Height, mode.Bits, 0, 0);
    if (win::FAILED(hr)) FailStart(4, ekDirectDraw, "TWDirectX.StartAll - Setting display mode", hr);
    if (!DisableDirectDraw && IsFullScreen()) OwnerForm->SetWindowState(app::wsMaximized);
  }
  // The output size can change with the display mode, so it is refreshed before the render target,
  // z-buffer and viewport are sized from it.
  UpdateOutputRect();
  WriteTrace("TWDirectX.StartAll - DirectDraw: Primary");
  ddraw::DDSURFACEDESC2 desc{};
  desc.dwSize = ddraw::kSurfaceDescSize;
  desc.dwFlags = ddraw::DDSD_CAPS;
  desc.ddsCaps.dwCaps = ddraw::DDSCAPS_PRIMARYSURFACE | (DisableDirect3D ? 0 : ddraw::DDSCAPS_3DDEVICE);
  // Flipping needs exclusive mode. The back buffers are created together with the primary as one
  // chain, and the loop at the end only fetches them.
  if (backsurfaces_ > 0 && exclusive) {
    desc.dwFlags |= ddraw::DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps |= ddraw::DDSCAPS_COMPLEX | ddraw::DDSCAPS_FLIP;
    desc.dwBackBufferCount = static_cast<win::DWORD>(backsurfaces_);
  }
  win::ComPtr<ddraw::IDirectDrawSurface7> primary;
  hr = DDraw->CreateSurface(&desc, primary.ReleaseAndGetAddressOf(), nullptr);
  if (win::FAILED(hr)) FailStart(5, ekDirectDraw, "TWDirectX.StartAll - Creating Primary", hr);
  Primary->Start(this, primary.Get());
  Primary->SetColorKey(colorKey_);
  // Without exclusive mode there is no chain to fetch from; CreateRenderTarget supplies the back
  // buffer instead.
  if (!exclusive) return;
  const struct {
    int needed;
    TWDirectDrawBasicSurface* target;
    std::uint8_t stage;
    const char* message;
  } backs[] = {{1, Back1, 6, "TWDirectX.StartAll - Creating Back1"},
               {2, Back2, 7, "TTWDirectX.StartAll - Creating Back2"},
               {3, Back3, 8, "TWDirectX.StartAll - Creating Back3"}};
  // Takes as many back buffers as were requested: with backsurfaces_ at 2, Back1 and Back2 are
  // started and the loop ends at Back3. Each has its own stage, so a failure releases just those
  // before it.
  for (const auto& back : backs) {
    if (backsurfaces_ < back.needed) break;
    ddraw::DDSCAPS2 caps{};
    caps.dwCaps = ddraw::DDSCAPS_BACKBUFFER;
    hr = Primary->StartAttached(Primary->Surface(), caps, *back.target);
    if (win::FAILED(hr)) FailStart(back.stage, ekDirectDraw, back.message, hr);
  }
}

// The order is fixed: the z-buffer must be attached to the render target before the device is
// created on it, and the viewport and render states need the device.
void TWDirectX::StartDirect3D() {
  if (!D3D) FailStart(9, ekNone, "TWDirectX.StartAll - No COM for Direct3D", 0);
  Td3dDeviceInfo device;
  try {
    device = GetCurrentD3DDevice();
  } catch (...) {
    ReleaseAndRethrow(9);  // DirectDraw is up, nothing of Direct3D yet
  }
  Hardware = device.Hardware;
  WriteTrace(Hardware ? "TWDirectX.StartAll - Device is hardware" : "TWDirectX.StartAll - Device is software");
  deviceCaps_ = Hardware ? halCaps_ : helCaps_;
  if (!IsFullScreen()) CreateRenderTarget();
  if (UseZBuffer) CreateZBuffer(Hardware);
  D3DDevice.Reset();
  win::HRESULT hr = D3D->CreateDevice(device.Guid, Back1->Surface(), D3DDevice.ReleaseAndGetAddressOf());
  if (win::FAILED(hr)) FailStart(14, ekDirect3D, "TWDirectX.StartAll - Create 3D Device", hr);
  CanAlphaTest = (device.DeviceDesc.dpcTriCaps.dwAlphaCmpCaps & d3d::D3DPCMPCAPS_GREATEREQUAL) != 0;
  ViewPort = {};
  ViewPort.dwWidth = static_cast<win::DWORD>(OutputWidth());
  ViewPort.dwHeight = static_cast<win::DWORD>(OutputHeight());
  ViewPort.dvMinZ = vpMinZ;
  ViewPort.dvMaxZ = vpMaxZ;
  hr = D3DDevice->SetViewport(&ViewPort);
  if (win::FAILED(hr)) FailStart(17, ekDirect3D, "TWDirectX.StartAll - Set ViewPort", hr);
  SetDefaultRenderStates();
}

// Windowed output renders into an off-screen 3D surface of the client size; a hardware device
// falls back once from video to system memory.
void TWDirectX::CreateRenderTarget() {
  win::ComPtr<ddraw::IDirectDrawSurface7> target;
  // A software device asks for system memory at once, so only a hardware device has something else
  // to try on failure.
  win::HRESULT hr = Create3DSurface(!Hardware, Hardware, OutputWidth(), OutputHeight(), target);
  if (win::FAILED(hr) && Hardware) hr = Create3DSurface(true, false, OutputWidth(), OutputHeight(), target);
  if (win::FAILED(hr)) FailStart(11, ekDirect3D, "TWDirectX.StartAll - Create 3D surface", hr);
  BackBuffer->Start(this, target.Get());
  BackBuffer->SetColorKey(0);
}

void TWDirectX::CreateZBuffer(bool videoMemory) {
  TDDPixelFormat_DX6 format{};
  try {
    GetZBufferInfo(zBufferIndex_, format);
  } catch (...) {
    ReleaseAndRethrow(12);  // the render target is made, no z-buffer yet
  }
  win::HRESULT hr = CreateZBufferSurface(!videoMemory, videoMemory, format, OutputWidth(), OutputHeight(), ZBuffer);
  if (win::FAILED(hr)) {
    std::string text;
    // The message is built before the retries, because they overwrite hr; if all of them fail, the
    // error still reports the first cause.
    FormatError(ekDirectDraw, "TWDirectX.StartAll - Create Z buffer", text, hr);
    char size[48];
    std::snprintf(size, sizeof(size), " W:%d H:%d", OutputWidth(), OutputHeight());
    text += size;
    // Tries each z-buffer format in turn until one works. The index is left at that format, so the
    // choice outlasts this call.
    for (int i = 0; i < ZBufferCount() && win::FAILED(hr); ++i) {
      SetZBufferIndex(i);
      GetZBufferInfo(zBufferIndex_, format);
      hr = CreateZBufferSurface(!videoMemory, videoMemory, format, OutputWidth(), OutputHeight(), ZBuffer);
    }
    if (win::FAILED(hr)) FailStartWithText(12, text);
  }
  hr = Back1->Surface()->AddAttachedSurface(ZBuffer.Get());
  // Stage 13 lies above the z-buffer's threshold of 12, so StopAll releases the surface that could
  // not be attached.
  if (win::FAILED(hr)) FailStart(13, ekDirectDraw, "TWDirectX.StartAll - Attached Z buffer)", hr);
}

bool TWDirectX::Enabled(HostedKind kind) const {
  switch (kind) {
    case HostedKind::SoundBuffer: return !DisableDirectSound;
    case HostedKind::Texture:
    case HostedKind::XFile:
    case HostedKind::Object:
    case HostedKind::Light: return !DisableDirect3D;
    case HostedKind::Surface:
    case HostedKind::FlexibleSurface:
    case HostedKind::Palette:
    case HostedKind::Clipper: return !DisableDirectDraw;
    default: return !DisableDirectInput;
  }
}

void TWDirectX::StartComponents() {
  app::TComponent* owner = Owner();
  for (int pass = 0; pass < 2 && owner; ++pass) {
    for (int i = 0; i < owner->ComponentCount(); ++i) {
      auto* hosted = dynamic_cast<THostedComponent*>(owner->Components(i));
      // Pass 0 skips lights and pass 1 skips everything else, so lights find the other components
      // already started, wherever they stand in the owner's list.
      if (!hosted || (hosted->Kind() == HostedKind::Light) != (pass == 1)) continue;
      if (Enabled(hosted->Kind()) && hosted->HostStarts()) hosted->Start(this);
    }
  }
  if (!DisableDirect3D) ApplyMaterial(1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 40.0f);
}

// Uses the same order and the same conditions as StartComponents. The Disable flags must therefore
// not change while the host runs, or a started component would be passed over.
void TWDirectX::StopComponents() {
  app::TComponent* owner = Owner();
  for (int pass = 0; pass < 2 && owner; ++pass) {
    for (int i = 0; i < owner->ComponentCount(); ++i) {
      auto* hosted = dynamic_cast<THostedComponent*>(owner->Components(i));
      if (!hosted || (hosted->Kind() == HostedKind::Light) != (pass == 1)) continue;
      if (Enabled(hosted->Kind()) && hosted->HostStarts()) hosted->Stop();
    }
  }
}

void TWDirectX::RestoreWindow() {
  restyled_ = false;
  OwnerForm->SetBorderStyle(app::bsSizeable);
  // The window leaves the maximized state before its saved position and size are applied, so that
  // they affect the normal window.
  OwnerForm->SetWindowState(app::wsNormal);
  OwnerForm->SetFormStyle(app::fsNormal);
  OwnerForm->SetBounds(savedLeft_, savedTop_);
  OwnerForm->SetWidth(savedWidth_);
  OwnerForm->SetHeight(savedHeight_);
}

// Also serves a failed start, where startStage_ limits what is released. OnAfterStop is called in
// that case too.
void TWDirectX::StopAll() {
  WriteTrace("TWDirectX.StopAll");
  // Idle processing is cut off first, so that no frame is drawn on objects being released below.
  if (app::Application) app::Application->OnIdle.Clear();
  if (startStage_ > 21) StopComponents();
  if (startStage_ > 14 && !DisableDirect3D) D3DDevice.Reset();
  if (startStage_ > 12 && !DisableDirect3D && ZBuffer) ZBuffer.Reset();
  if (startStage_ > 11 && !DisableDirect3D) BackBuffer->Stop();
  if (startStage_ > 8 && !DisableDirectDraw) Back3->Stop();
  if (startStage_ > 7 && !DisableDirectDraw) Back2->Stop();
  if (startStage_ > 6 && !DisableDirectDraw) Back1->Stop();
  if (startStage_ > 5 && !DisableDirectDraw) Primary->Stop();
  // The display mode is restored before the window, so the saved bounds are applied on the
  // desktop's own resolution.
  if (startStage_ > 4 && !DisableDirectDraw && DDraw) DDraw->RestoreDisplayMode();
  if (restyled_) RestoreWindow();
  if (startStage_ > 3 && !DisableDirectDraw && DDraw) {
    WriteTrace("TWDirectX.StopAll - Setting CoopLevel to normal");
    DDraw->SetCooperativeLevel(OwnerWindow(), ddraw::DDSCL_NORMAL);
  }
  if (registry_) {
    // Destroying a surface only empties its slot, so the size stays constant and the loop reaches
    // each index.
    for (int i = 0; i < static_cast<int>(registry_->size()); ++i) DestroySurface(i);
    registry_.reset();
  }
  active_ = false;
  startStage_ = 0;
  if (auto* form = dynamic_cast<app::TForm*>(OutputControl)) form->Invalidate(true);
  WriteTrace("TWDirectX.StopAll - Done");
  OnAfterStop(this);
}

// Returns the result instead of raising it, so that CreateRenderTarget can try again in other
// memory. With both flags false the placement is left to DirectDraw.
win::HRESULT TWDirectX::Create3DSurface(bool systemMemory, bool videoMemory, int width, int height,
                                        win::ComPtr<ddraw::IDirectDrawSurface7>& surface) {
  ddraw::DDSURFACEDESC2 desc{};
  desc.dwSize = ddraw::kSurfaceDescSize;
  desc.dwFlags = ddraw::DDSD_CAPS | ddraw::DDSD_HEIGHT | ddraw::DDSD_WIDTH;
  desc.dwWidth = static_cast<win::DWORD>(width);
  desc.dwHeight = static_cast<win::DWORD>(height);
  desc.ddsCaps.dwCaps = ddraw::DDSCAPS_OFFSCREENPLAIN | ddraw::DDSCAPS_3DDEVICE |
                        (systemMemory ? ddraw::DDSCAPS_SYSTEMMEMORY : 0) |
                        (videoMemory ? ddraw::DDSCAPS_VIDEOMEMORY : 0);
  return DDraw->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr);
}

win::HRESULT TWDirectX::CreateZBufferSurface(bool systemMemory, bool videoMemory, const TDDPixelFormat_DX6& format,
                                             int width, int height,
                                             win::ComPtr<ddraw::IDirectDrawSurface7>& surface) {
  ddraw::DDSURFACEDESC2 desc{};
  desc.dwSize = ddraw::kSurfaceDescSize;
  desc.dwFlags = ddraw::DDSD_CAPS | ddraw::DDSD_HEIGHT | ddraw::DDSD_WIDTH | ddraw::DDSD_PIXELFORMAT;
  desc.dwWidth = static_cast<win::DWORD>(width);
  desc.dwHeight = static_cast<win::DWORD>(height);
  desc.ddsCaps.dwCaps = ddraw::DDSCAPS_ZBUFFER | (systemMemory ? ddraw::DDSCAPS_SYSTEMMEMORY : 0) |
                        (videoMemory ? ddraw::DDSCAPS_VIDEOMEMORY : 0);
  desc.ddpfPixelFormat = format;
  return DDraw->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr);
}

}  // namespace wdx
