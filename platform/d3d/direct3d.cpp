// Our IDirect3D7 (device and z-buffer enumeration, device creation), the device's capability
// answers, and the installation of the Direct3D provider into a DirectDraw machine.
#include <cstring>

#include "platform/d3d/caps.h"
#include "platform/d3d/device.h"
#include "platform/d3d/fault_injection.h"

namespace d3d {
namespace {

bool KnownDevice(REFCLSID guid) { return guid == IID_IDirect3DRGBDevice || guid == IID_IDirect3DHALDevice; }

HRESULT EnumFormats(std::span<const ddraw::DDPIXELFORMAT> formats, LPD3DENUMPIXELFORMATSCALLBACK callback,
                    void* context) {
  if (!callback) return D3DERR_INVALIDCALL;
  for (const ddraw::DDPIXELFORMAT& format : formats) {
    ddraw::DDPIXELFORMAT copy = format;  // the callback may scribble on its record
    if (callback(&copy, context) == D3DENUMRET_CANCEL) break;
  }
  return D3D_OK;
}

class Direct3D final : public win::ComObject<IDirect3D7>, public FaultHookOwner {
 public:
  // Keeps the DirectDraw object it came from, as DirectX's does; that also keeps the machine whose
  // fault rules `faults` reads.
  Direct3D(const DeviceOptions& options, FaultHook faults, ddraw::IDirectDraw7* directDraw)
      : options_(options), faults_(faults), directDraw_(win::ComPtr<ddraw::IDirectDraw7>::Share(directDraw)) {}

  const FaultHook& Faults() const override { return faults_; }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return D3DERR_INVALIDCALL;
    if (iid == win::IID_IUnknown || iid == IID_IDirect3D7) {
      AddRef();
      *object = static_cast<IDirect3D7*>(this);
      return D3D_OK;
    }
    *object = nullptr;
    return win::E_NOINTERFACE;
  }

  HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK7 callback, void* context) override {
    if (HRESULT fault = faults_.Check("IDirect3D7::EnumDevices"); fault != D3D_OK) return fault;
    if (!callback) return D3DERR_INVALIDCALL;
    struct Entry {
      const char* description;
      const char* name;
      bool hardware;
    };
    const Entry entries[] = {{"Direct3D RGB Software Emulation", "RGB Emulation", false},
                             {"Direct3D Hardware Acceleration Layer", "Direct3D HAL", true}};
    for (const Entry& e : entries) {
      char description[64], name[64];
      std::strncpy(description, e.description, sizeof description - 1);
      description[sizeof description - 1] = 0;
      std::strncpy(name, e.name, sizeof name - 1);
      name[sizeof name - 1] = 0;
      D3DDEVICEDESC7 desc = DeviceDescription(e.hardware);
      if (callback(description, name, &desc, context) == D3DENUMRET_CANCEL) break;
    }
    return D3D_OK;
  }

  HRESULT CreateDevice(REFCLSID device, ddraw::IDirectDrawSurface7* target, IDirect3DDevice7** out) override {
    if (out) *out = nullptr;
    if (HRESULT fault = faults_.Check("IDirect3D7::CreateDevice"); fault != D3D_OK) return fault;
    if (!KnownDevice(device)) return D3DERR_INVALID_DEVICE;
    return CreateSoftwareDevice(this, device == IID_IDirect3DHALDevice, target, options_, out);
  }

  HRESULT EnumZBufferFormats(REFCLSID device, LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) override {
    if (HRESULT fault = faults_.Check("IDirect3D7::EnumZBufferFormats"); fault != D3D_OK) return fault;
    if (!KnownDevice(device)) return D3DERR_INVALID_DEVICE;
    return EnumFormats(ZBufferFormats(), callback, context);
  }

 private:
  DeviceOptions options_;
  FaultHook faults_;
  win::ComPtr<ddraw::IDirectDraw7> directDraw_;
};

}  // namespace

HRESULT Device::GetCaps(D3DDEVICEDESC7* desc) {
  if (HRESULT fault = FaultHookOf(direct3D_.Get()).Check("IDirect3DDevice7::GetCaps"); fault != D3D_OK) return fault;
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = DeviceDescription(hardware_);
  return D3D_OK;
}

HRESULT Device::EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) {
  if (HRESULT fault = FaultHookOf(direct3D_.Get()).Check("IDirect3DDevice7::EnumTextureFormats"); fault != D3D_OK) {
    return fault;
  }
  return EnumFormats(TextureFormats(), callback, context);
}

void InstallInto(ddraw::DisplaySystem& system, DeviceOptions options) {
  // The machine's DirectDraw objects call the provider with themselves, and the Direct3D object
  // keeps that one, which keeps the machine and its rules. Without a DirectDraw object nothing
  // keeps the machine, so no rules are read.
  ddraw::FaultInjector* rules = &system.Faults();
  system.SetDirect3DProvider([options, rules](ddraw::IDirectDraw7* directDraw, void** object) -> HRESULT {
    if (!object) return D3DERR_INVALIDCALL;
    *object = static_cast<IDirect3D7*>(new Direct3D(options, FaultHook(directDraw ? rules : nullptr), directDraw));
    return D3D_OK;
  });
}

}  // namespace d3d
