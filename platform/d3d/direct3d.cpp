// Our IDirect3D7 (device and z-buffer enumeration, device creation), the device's capability
// answers, and the installation of the Direct3D provider into a DirectDraw machine.
#include <cstring>

#include "platform/d3d/caps.h"
#include "platform/d3d/device.h"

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

class Direct3D final : public win::ComObject<IDirect3D7> {
 public:
  explicit Direct3D(const DeviceOptions& options) : options_(options) {}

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
    if (!KnownDevice(device)) return D3DERR_INVALID_DEVICE;
    return CreateSoftwareDevice(this, device == IID_IDirect3DHALDevice, target, options_, out);
  }

  HRESULT EnumZBufferFormats(REFCLSID device, LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) override {
    if (!KnownDevice(device)) return D3DERR_INVALID_DEVICE;
    return EnumFormats(ZBufferFormats(), callback, context);
  }

 private:
  DeviceOptions options_;
};

}  // namespace

HRESULT Device::GetCaps(D3DDEVICEDESC7* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = DeviceDescription(hardware_);
  return D3D_OK;
}

HRESULT Device::EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) {
  return EnumFormats(TextureFormats(), callback, context);
}

void InstallInto(ddraw::DisplaySystem& system, DeviceOptions options) {
  system.SetDirect3DProvider([options](ddraw::IDirectDraw7*, void** object) -> HRESULT {
    if (!object) return D3DERR_INVALIDCALL;
    *object = static_cast<IDirect3D7*>(new Direct3D(options));
    return D3D_OK;
  });
}

}  // namespace d3d
