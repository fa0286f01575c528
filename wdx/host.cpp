// The host's life: construction with the single-instance check, Loaded, the DirectX root objects,
// the application events, property writers, the log and the error path.
#include "wdx/host.h"

#include <ctime>
#include <fstream>

#include "platform/app/application.h"
#include "platform/d3d/d3d.h"
#include "platform/ddraw/ddraw.h"
#include "platform/dsound/dsound.h"
#include "platform/dinput/dinput.h"
#include "platform/win/clock.h"
#include "platform/win/message_box.h"
#include "platform/win/program.h"
#include "wdx/basic_surface.h"
#include "wdx/surface_registry.h"

namespace wdx {

// Carries the DirectX host from construction to teardown and funnels failures into one error path.
// The constructor refuses to be a second instance under the same owner; otherwise it creates the
// surfaces and hooks the application events, and Loaded later wires the combo boxes. GetCOM
// creates the root objects that ReleaseCOM drops. Focus changes stop and restart the host, with
// wasActive_ carrying the state between them. RaiseError logs, stops, stores lastError_ and
// throws, and AppException shows what reaches the application.
TWDirectX::TWDirectX(app::TComponent* owner) : TComponent(owner) {
  for (int i = 0; owner && i < owner->ComponentCount(); ++i) {
    if (owner->Components(i) != this && dynamic_cast<TWDirectX*>(owner->Components(i))) {
      win::MessageBox("You only need one instance of\r the TWDirectX component...", "Creating TWDirectX",
                      win::MB_ICONERROR);
      owner->RemoveComponent(this);
      singleInstanceRefused_ = true;
      return;
    }
  }
  fpsStart_ = lastTick_ = win::GetTickCount();
  Primary = new TWDirectDrawBasicSurface;
  Back1 = new TWDirectDrawBasicSurface;
  Back2 = new TWDirectDrawBasicSurface;
  Back3 = new TWDirectDrawBasicSurface;
  ownBackBuffer_ = new TWDirectDrawBasicSurface;
  // BackBuffer is only an alias here. The destructor deletes through ownBackBuffer_, so pointing
  // BackBuffer at another surface neither leaks this one nor frees one twice.
  BackBuffer = ownBackBuffer_;
  if (app::Application) {
    app::Application->OnDeactivate = [this](app::TComponent* sender) { AppDeactivate(sender); };
    app::Application->OnActivate = [this](app::TComponent* sender) { AppActivate(sender); };
    app::Application->OnException = [this](app::TComponent* sender, const std::exception& e) {
      AppException(sender, e);
    };
  }
  OwnerForm = dynamic_cast<app::TForm*>(owner);
  if (!OutputControl) OutputControl = OwnerForm;
}

TWDirectX::~TWDirectX() {
  // A refused instance left its constructor before creating surfaces or hooking events. Going on
  // would use surfaces it never made and clear the application handlers that the first instance
  // installed.
  if (singleInstanceRefused_) return;
  ZBuffer.Reset();
  if (active_) {
    BackBuffer->Stop();
    Primary->Stop();
  }
  registry_.reset();
  for (TWDirectDrawBasicSurface* s : {Primary, Back1, Back2, Back3, ownBackBuffer_}) delete s;
  drivers_.reset();
  videoModes_.reset();
  d3dDevices_.reset();
  zBuffers_.reset();
  if (app::Application) {
    app::Application->OnException.Clear();
    app::Application->OnDeactivate.Clear();
    app::Application->OnActivate.Clear();
    app::Application->OnIdle.Clear();
    app::Application->OnMessage.Clear();
  }
  // Released from the dependent object to its root: the device, then Direct3D, then the DirectDraw
  // object that Direct3D was queried from.
  D3DDevice.Reset();
  D3D.Reset();
  DDraw.Reset();
}

void TWDirectX::Loaded() {
  TComponent::Loaded();
  if (singleInstanceRefused_ || Designing()) return;
  if (ComboBoxDrivers) ComboBoxDrivers->OnChange = [this](app::TComponent* s) { ComboBoxDriversChange(s); };
  if (ComboBoxD3DDevices) ComboBoxD3DDevices->OnChange = [this](app::TComponent* s) { ComboBoxD3DDevicesChange(s); };
  if (ComboBoxVideoModes) ComboBoxVideoModes->OnChange = [this](app::TComponent* s) { ComboBoxVideoModesChange(s); };
  if (ComboBoxZBuffer) ComboBoxZBuffer->OnChange = [this](app::TComponent* s) { ComboBoxZBufferChange(s); };
  GetDrivers();
}

win::HWND TWDirectX::OwnerWindow() const { return OwnerForm ? OwnerForm->Handle() : nullptr; }

void TWDirectX::WriteTrace(const std::string& text) const {
  if (LogType == dxlogAll) WriteLog(text);
}

// Each root object is created only while its pointer is empty, so a repeated call fills in just
// what is missing. A failed creation raises no error here; the pointer stays empty and the later
// steps still run, though Direct3D needs DirectDraw first.
void TWDirectX::GetCOM() {
  WriteTrace("TWDirectX.GetCOM - DirectDraw");
  if (!DDraw) {
    // Without a driver list or with an index outside it, driver stays null and DirectDrawCreateEx
    // gets no GUID, the same as for the primary driver.
    const TDriverInfo* driver = (drivers_ && driverIndex_ >= 0 && driverIndex_ < DriverCount())
                                    ? &(*drivers_)[static_cast<std::size_t>(driverIndex_)]
                                    : nullptr;
    void* object = nullptr;
    if (win::SUCCEEDED(ddraw::DirectDrawCreateEx(driver ? driver->GuidPtr() : nullptr, &object,
                                                 ddraw::IID_IDirectDraw7, nullptr))) {
      // Attach takes over the reference that the create call already counted, so no extra AddRef
      // is left behind.
      DDraw = win::ComPtr<ddraw::IDirectDraw7>::Attach(static_cast<ddraw::IDirectDraw7*>(object));
      DDraw->SetCooperativeLevel(OwnerWindow(), ddraw::DDSCL_NORMAL);
      halCaps_ = {};
      helCaps_ = {};
      // DirectDraw reads dwSize to learn which structure version it may fill, so it must be set
      // after the clearing and before GetCaps.
      halCaps_.dwSize = helCaps_.dwSize = ddraw::kCapsSize;
      DDraw->GetCaps(&halCaps_, &helCaps_);
    }
  }
  WriteTrace("TWDirectX.GetCOM - Direct3D");
  if (DDraw && !D3D) {
    void* object = nullptr;
    if (win::SUCCEEDED(DDraw->QueryInterface(ddraw::IID_IDirect3D7, &object)))
      D3D = win::ComPtr<d3d::IDirect3D7>::Attach(static_cast<d3d::IDirect3D7*>(object));
  }
  WriteTrace("TWDirectX.GetCOM - DirectInput");
  CreateDirectInput();
  WriteTrace("TWDirectX.GetCOM - DirectSound");
  if (!DSound) {
    if (win::SUCCEEDED(dsound::DirectSoundCreate(nullptr, DSound.ReleaseAndGetAddressOf(), nullptr)) &&
        win::FAILED(DSound->SetCooperativeLevel(OwnerWindow(), dsound::DSSCL_NORMAL))) {
      // An object without a cooperative level is dropped, so a non-empty DSound has passed both
      // steps and the next GetCOM tries again.
      DSound.Reset();
    }
  }
  GetD3DDevices();
  GetVideoModes();
}

void TWDirectX::CreateDirectInput() {
  if (!DInput) {
    void* object = nullptr;
    if (win::SUCCEEDED(dinput::DirectInputCreateEx(nullptr, 0x0700, dinput::IID_IDirectInput7A, &object, nullptr)))
      DInput = win::ComPtr<win::IUnknown>::Attach(static_cast<dinput::IDirectInput7A*>(object));
  }
}

void TWDirectX::ReleaseCOM() {
  DDraw.Reset();
  D3D.Reset();
  DInput.Reset();
  DSound.Reset();
}

// The wish is stored even while the host is inactive, but the handler is installed only when
// active_ is also true. A change of active_ alone does not touch the handler; calling this again
// with the same value brings it up to date.
void TWDirectX::SetIdleEnabled(bool value) {
  idleEnabled_ = value;
  if (!app::Application) return;
  if (idleEnabled_ && active_) {
    app::Application->OnIdle = [this](app::TComponent* sender, bool& done) { OnIdle(sender, done); };
  } else {
    app::Application->OnIdle.Clear();
  }
}

// Values outside 0 to 3 are ignored rather than clamped: after 2, a call with 5 leaves 2.
void TWDirectX::SetBacksurfaces(int value) {
  if (value >= 0 && value <= 3) backsurfaces_ = value;
}

void TWDirectX::SetColorKey(TColor value) {
  colorKey_ = value;
  if (active_) Primary->SetColorKey(value);
}

void TWDirectX::AppDeactivate(app::TComponent*) {
  if (Designing()) return;
  // Focus changes during this start stage are dropped whole, so neither hasFocus_ nor wasActive_
  // changes and no event is raised.
  if (startStage_ == 1) {
    WriteTrace("TWDirectX.AppDeactivate - Ignoring");
    return;
  }
  WriteTrace("TWDirectX.AppDeactivate");
  hasFocus_ = false;
  // Must be recorded before StopAll, since AppActivate reads it to decide whether to start again.
  wasActive_ = active_;
  OnDeActivating(this);
  if (!DisableDirectDraw && (IsFullScreen() || AlwaysStopOnDeActivating)) StopAll();
}

void TWDirectX::AppActivate(app::TComponent*) {
  if (Designing()) return;
  if (startStage_ == 1) {
    WriteTrace("TWDirectX.AppActivate - Ignoring");
    return;
  }
  WriteTrace("TWDirectX.AppActivate");
  hasFocus_ = true;
  OnActivating(this);
  if (AutoStart || wasActive_) StartAll();
}

void TWDirectX::AppException(app::TComponent*, const std::exception& error) {
  if (Designing()) return;
  // The window is restored before the application's handler runs, and the host is stopped before
  // the message box waits for the user. With ExceptionIgnore set, only the handler is called.
  if (!ExceptionIgnore && restyled_) RestoreWindow();
  OnException(this);
  if (!ExceptionIgnore) {
    StopAll();
    win::MessageBox(lastError_ + "\r" + error.what(), "Exception", win::MB_ICONERROR);
  }
}

// One line per call: opened, appended, closed, so an abrupt end keeps every earlier line.
void TWDirectX::WriteLog(const std::string& text) const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y-%m-%d %H:%M:%S", &local);
  // Binary mode keeps the explicit line ending from being translated a second time on Windows. A
  // log that cannot be opened is skipped silently, so logging does not fail its caller.
  std::ofstream log(win::ProgramFolder() + LogFile, std::ios::app | std::ios::binary);
  if (!log) return;
  log << stamp << ' ' << text << "\r\n";
}

namespace {

// An unknown kind gives an empty text, which leaves the message with just its trailing carriage
// return.
std::string ErrorTextFor(std::uint8_t kind, win::HRESULT code) {
  switch (kind) {
    case ekDirectDraw: return ddraw::ErrorText(code);
    case ekDirect3D: return d3d::ErrorName(code);
    case ekDirectSound: return dsound::ErrorText(code);
    case ekDirectInput: return dinput::ErrorText(code);
    default: return {};
  }
}

}  // namespace

void TWDirectX::FormatError(std::uint8_t kind, const std::string& msg, std::string& text, win::HRESULT code) const {
  text = msg + "\r" + ErrorTextFor(kind, code);
}

// Does not return: it ends by throwing EWDirectXError. Errors are logged at every LogType but
// dxlogNone, whereas WriteTrace needs dxlogAll. Unless ExceptionIgnore is set, the host is already
// stopped when a caller catches the exception.
void TWDirectX::RaiseError(std::uint8_t kind, const std::string& msg, win::HRESULT code) {
  std::string text;
  FormatError(kind, msg, text, code);
  if (LogType != dxlogNone) WriteLog(text);
  if (!ExceptionIgnore) StopAll();
  lastError_ = text;
  throw EWDirectXError(text);
}

}  // namespace wdx
