// Enumeration and selection of drivers, video modes, 3D devices, z-buffer and texture formats;
// each list is rebuilt as a whole and filtered through the owner's accept events.
#include "platform/app/controls.h"
#include "platform/d3d/d3d.h"
#include "platform/ddraw/ddraw.h"
#include "wdx/host.h"

namespace wdx {
namespace {

// A missing list counts as zero entries, so the range tests in the index setters refuse every
// value before the first enumeration without a separate check.
template <class T>
int CountOf(const std::optional<std::vector<T>>& list) {
  return list ? static_cast<int>(list->size()) : 0;
}

// The selected entry; no list, no selection or an index outside the list is a list-index error.
template <class T>
const T& EntryAt(const std::optional<std::vector<T>>& list, int index) {
  // The test for a negative index has to come before the cast below, because -1 converted to
  // size_t would become a huge subscript.
  if (!list || index < 0 || index >= static_cast<int>(list->size())) throw EListError(index);
  return (*list)[static_cast<std::size_t>(index)];
}

// Items are added in list order after a clear, so position i in the combo is index i in the list;
// the Change handlers rely on this when they pass ItemIndex straight to a setter.
void FillCombo(app::TComboBox* combo, int count, const std::function<std::string(int)>& text) {
  if (!combo) return;
  combo->Items.Clear();
  for (int i = 0; i < count; ++i) combo->Items.Add(text(i));
}

// DirectDraw calls this as a plain function, so the host travels through the context pointer;
// GetDrivers must pass exactly a TWDirectX pointer there.
win::BOOL DriverCallback(win::GUID* guid, char* description, char* name, void* context, void* monitor) {
  auto* self = static_cast<TWDirectX*>(context);
  TDriverInfo info;
  // DirectDraw reports the primary display driver with a null GUID. HasGuid keeps that case apart
  // from a real identifier, so the record's Guid is meaningful only when it is true.
  if (guid) {
    info.Guid = *guid;
    info.HasGuid = true;
  }
  // Building a std::string from a null pointer is undefined, hence the empty text for a missing
  // description or name.
  info.Description = description ? description : "";
  info.Name = name ? name : "";
  info.Monitor = monitor;
  self->AcceptDriver(info);
  // The enumeration continues even if the owner refused this driver; refusal only keeps the entry
  // out of the list.
  return ddraw::DDENUMRET_OK;
}

win::HRESULT ModeCallback(ddraw::DDSURFACEDESC2* mode, void* context) {
  auto* self = static_cast<TWDirectX*>(context);
  TVideoModeInfo info;
  info.Windowed = false;
  info.Width = static_cast<int>(mode->dwWidth);
  info.Height = static_cast<int>(mode->dwHeight);
  info.Bits = static_cast<int>(mode->ddpfPixelFormat.dwRGBBitCount);
  // The whole description is copied because the enumerator lends its record only for the duration
  // of the callback.
  info.SurfaceDesc = *mode;
  self->AcceptVideoMode(info);
  return ddraw::DDENUMRET_OK;
}

win::HRESULT DeviceCallback(char* description, char* name, d3d::D3DDEVICEDESC7* desc, void* context) {
  auto* self = static_cast<TWDirectX*>(context);
  Td3dDeviceInfo info;
  info.Guid = desc->deviceGUID;
  info.Hardware = (desc->dwDevCaps & d3d::D3DDEVCAPS_HWRASTERIZATION) != 0;
  info.Description = description ? description : "";
  info.Name = name ? name : "";
  info.DeviceDesc = *desc;
  self->AcceptD3DDevice(info);
  return d3d::D3DENUMRET_OK;
}

// Unlike the other callbacks, the context here is the destination vector and not the host, so one
// function serves both z-buffer and texture formats. Each reported format is kept, with no accept
// event.
win::HRESULT FormatCallback(ddraw::DDPIXELFORMAT* format, void* context) {
  static_cast<std::vector<TDDPixelFormat_DX6>*>(context)->push_back(*format);
  return d3d::D3DENUMRET_OK;
}

}  // namespace

// The flag starts as true, so an entry is dropped only when a handler clears it. The list must
// already exist, since dereferencing an empty optional is undefined; GetDrivers creates it before
// it enumerates.
void TWDirectX::AcceptDriver(const TDriverInfo& info) {
  bool accept = true;
  OnAcceptDriver(this, info, accept);
  if (accept) drivers_->push_back(info);
}

void TWDirectX::AcceptVideoMode(const TVideoModeInfo& info) {
  bool accept = true;
  OnAcceptVideoMode(this, info, accept);
  if (accept) videoModes_->push_back(info);
}

void TWDirectX::AcceptD3DDevice(const Td3dDeviceInfo& info) {
  bool accept = true;
  OnAcceptD3DDevice(this, info, accept);
  if (accept) d3dDevices_->push_back(info);
}

void TWDirectX::GetDrivers() {
  WriteTrace("TWDirectX.GetDrivers");
  // This throws away the old entries and gives AcceptDriver a list to append to, so it must come
  // before the enumeration.
  drivers_.emplace();
  ddraw::DirectDrawEnumerateExA(DriverCallback, this,
                                ddraw::DDENUMERATE_ATTACHEDSECONDARYDEVICES |
                                    ddraw::DDENUMERATE_DETACHEDSECONDARYDEVICES |
                                    ddraw::DDENUMERATE_NONDISPLAYDEVICES);
  // This event comes before the selection, so its handler sees the new list but still the old
  // driver index. The mode, device and z-buffer events come after their selection.
  OnUpdateDriver(this);
  FillCombo(ComboBoxDrivers, DriverCount(), [this](int i) { return GetDriverText(i); });
  // On the first run the index goes from -1 to 0 and the COM objects are created; if 0 was already
  // selected, the existing objects are kept.
  SetDriverIndex(0);
}

void TWDirectX::SetDriverIndex(int value) {
  if (value != driverIndex_ && value >= 0 && value < DriverCount()) {
    driverIndex_ = value;
    // The objects of the previous driver are released before those of the new one are made;
    // driverIndex_ is already updated, so GetCOM finds the new selection.
    ReleaseCOM();
    GetCOM();
  }
  // This runs for refused values too and puts the combo back on the real selection: with three
  // drivers and index 1, a request for 5 leaves both at 1.
  if (ComboBoxDrivers) ComboBoxDrivers->SetItemIndex(driverIndex_);
}

TDriverInfo TWDirectX::GetCurrentDriver() const { return EntryAt(drivers_, driverIndex_); }
int TWDirectX::DriverCount() const { return CountOf(drivers_); }

std::string TWDirectX::GetDriverText(int index) const {
  if (!drivers_) return {};
  const TDriverInfo& d = EntryAt(drivers_, index);
  return d.Name + ", " + d.Description;
}

void TWDirectX::GetVideoModes() {
  WriteTrace("TWDirectX.GetVideoModes");
  videoModes_.emplace();
  // Without DirectDraw the list stays empty, and the combo, the selection and the update event are
  // skipped.
  if (!DDraw) return;
  ddraw::DDSURFACEDESC2 desktop{};
  // DirectDraw checks the size field and rejects a description whose size is not filled in.
  desktop.dwSize = ddraw::kSurfaceDescSize;
  DDraw->GetDisplayMode(&desktop);
  // The windowed entry is offered before the display modes, so when it is accepted it has index 0
  // and becomes the default selection below.
  if ((halCaps_.dwCaps2 & ddraw::DDCAPS2_CANRENDERWINDOWED) && dxVideoMode != dxvmOnlyFullScreen) {
    TVideoModeInfo windowed;
    windowed.Windowed = true;
    windowed.Width = static_cast<int>(desktop.dwWidth);
    windowed.Height = static_cast<int>(desktop.dwHeight);
    windowed.Bits = static_cast<int>(desktop.ddpfPixelFormat.dwRGBBitCount);
    windowed.SurfaceDesc = desktop;
    AcceptVideoMode(windowed);
  }
  if (dxVideoMode != dxvmOnlyWindowed) DDraw->EnumDisplayModes(0, nullptr, this, ModeCallback);
  FillCombo(ComboBoxVideoModes, VideoModeCount(), [this](int i) { return GetVideoModeText(i); });
  SetVideoModeIndex(0);
  OnUpdateVideoMode(this);
}

void TWDirectX::SetVideoModeIndex(int value) {
  // The combo returns to the active mode first, so it shows the truth if the next line leaves
  // early. The requested value is held in the parameter and is not lost.
  if (ComboBoxVideoModes) ComboBoxVideoModes->SetItemIndex(videoModeIndex_);
  if (Designing() || value == videoModeIndex_) return;
  const bool wasRunning = active_;
  // Stopping comes before the index changes, so whatever the shutdown reads from the selection is
  // still the mode the host was running in.
  if (wasRunning) StopAll();
  if (value >= 0 && value < VideoModeCount()) videoModeIndex_ = value;
  if (ComboBoxVideoModes) ComboBoxVideoModes->SetItemIndex(videoModeIndex_);
  if (wasRunning) StartAll();
}

TVideoModeInfo TWDirectX::GetCurrentVideoMode() const { return EntryAt(videoModes_, videoModeIndex_); }
int TWDirectX::VideoModeCount() const { return CountOf(videoModes_); }

std::string TWDirectX::GetVideoModeText(int index) const {
  if (!videoModes_) return {};
  const TVideoModeInfo& m = EntryAt(videoModes_, index);
  if (m.Windowed) return "Windowed";
  return std::to_string(m.Width) + " x " + std::to_string(m.Height) + " x " + std::to_string(m.Bits);
}

void TWDirectX::GetD3DDevices() {
  WriteTrace("TWDirectX.GetD3DDevices");
  d3dDevices_.emplace();
  if (!D3D) return;
  D3D->EnumDevices(DeviceCallback, this);
  FillCombo(ComboBoxD3DDevices, D3DDeviceCount(), [this](int i) { return GetD3DDeviceText(i); });
  SetD3DDeviceIndex(0);
  OnUpdateD3DDevice(this);
}

void TWDirectX::SetD3DDeviceIndex(int value) {
  if (value != d3dDeviceIndex_ && value >= 0 && value < D3DDeviceCount()) d3dDeviceIndex_ = value;
  if (ComboBoxD3DDevices) ComboBoxD3DDevices->SetItemIndex(d3dDeviceIndex_);
  // The z-buffer list is rebuilt even for an unchanged index, because the formats depend on the
  // device. If no device was ever selected or the list is empty, GetCurrentD3DDevice throws
  // EListError, which also leaves GetD3DDevices before its update event.
  GetZBuffers(GetCurrentD3DDevice());
}

Td3dDeviceInfo TWDirectX::GetCurrentD3DDevice() const { return EntryAt(d3dDevices_, d3dDeviceIndex_); }
int TWDirectX::D3DDeviceCount() const { return CountOf(d3dDevices_); }

bool TWDirectX::GetD3DDeviceInfo(int index, Td3dDeviceInfo& info) const {
  if (!d3dDevices_) return false;
  info = EntryAt(d3dDevices_, index);
  return true;
}

std::string TWDirectX::GetD3DDeviceText(int index) const {
  if (!d3dDevices_) return {};
  const Td3dDeviceInfo& d = EntryAt(d3dDevices_, index);
  return d.Name + ", " + d.Description;
}

void TWDirectX::GetZBuffers(const Td3dDeviceInfo& device) {
  WriteTrace("TWDirectX.GetZBuffers");
  zBuffers_.emplace();
  if (!D3D) return;
  // The address is that of the vector inside the optional, which is what FormatCallback expects as
  // its context.
  D3D->EnumZBufferFormats(device.Guid, FormatCallback, &*zBuffers_);
  FillCombo(ComboBoxZBuffer, ZBufferCount(), [this](int i) { return GetZBufferText(i); });
  SetZBufferIndex(0);
  OnUpdateZBuffer(this);
}

void TWDirectX::SetZBufferIndex(int value) {
  if (value != zBufferIndex_ && value >= 0 && value < ZBufferCount()) zBufferIndex_ = value;
  if (ComboBoxZBuffer) ComboBoxZBuffer->SetItemIndex(zBufferIndex_);
}

int TWDirectX::ZBufferCount() const { return CountOf(zBuffers_); }

bool TWDirectX::GetZBufferInfo(int index, TDDPixelFormat_DX6& format) const {
  if (!zBuffers_) return false;
  format = EntryAt(zBuffers_, index);
  return true;
}

std::string TWDirectX::GetZBufferText(int index) const {
  if (!zBuffers_) return {};
  const TDDPixelFormat_DX6& f = EntryAt(zBuffers_, index);
  // A 16-bit format without stencil reads "Z Buffer Depth:16, Stencil Depth:0".
  return "Z Buffer Depth:" + std::to_string(f.dwZBufferBitDepth) + ", Stencil Depth:" +
         std::to_string(f.dwStencilBitDepth);
}

void TWDirectX::GetTextureFormats(d3d::IDirect3DDevice7* device) {
  textureFormats_.emplace();
  // A null device still leaves an empty list behind, so TextureFormatCount then gives 0 and no
  // longer -1.
  if (device) device->EnumTextureFormats(FormatCallback, &*textureFormats_);
}

// Unlike the other counts, this one tells "never enumerated" (-1) from "no formats" (0), so a
// caller must not take the result as a plain size.
int TWDirectX::TextureFormatCount() const { return textureFormats_ ? static_cast<int>(textureFormats_->size()) : -1; }

bool TWDirectX::GetTextureFormat(int index, TDDPixelFormat_DX6& format) const {
  if (!textureFormats_) return false;
  format = EntryAt(textureFormats_, index);
  return true;
}

// The handlers add no checks of their own: the setters refuse a position outside the list,
// including a negative one.
void TWDirectX::ComboBoxDriversChange(app::TComponent*) { SetDriverIndex(ComboBoxDrivers->ItemIndex()); }
void TWDirectX::ComboBoxVideoModesChange(app::TComponent*) { SetVideoModeIndex(ComboBoxVideoModes->ItemIndex()); }
void TWDirectX::ComboBoxD3DDevicesChange(app::TComponent*) { SetD3DDeviceIndex(ComboBoxD3DDevices->ItemIndex()); }
void TWDirectX::ComboBoxZBufferChange(app::TComponent*) { SetZBufferIndex(ComboBoxZBuffer->ItemIndex()); }

}  // namespace wdx
