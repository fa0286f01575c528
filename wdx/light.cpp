// TWDirect3DLight: the light record, its colour conversions and the calls that reach the device.
#include "wdx/light.h"

#include "platform/d3d/d3d.h"
#include "wdx/host.h"

namespace wdx {

TWDirect3DLight::TWDirect3DLight(app::TComponent* owner) : app::TComponent(owner) {
  light_.dltType = d3d::D3DLIGHT_DIRECTIONAL;
  SetDiffuseColor(clWhite);
  light_.dvRange = kDefaultLightRange;
  LightIndex = LowestFreeIndex();
}

// An owner whose other lights hold 0, 1 and 3 yields 2. The search ends because n siblings can
// block at most n candidates.
int TWDirect3DLight::LowestFreeIndex() const {
  if (Owner() == nullptr) return 0;
  const std::vector<TWDirect3DLight*> siblings = app::ComponentsOfType<TWDirect3DLight>(*Owner());
  for (int candidate = 0;; ++candidate) {
    bool taken = false;
    // This light is skipped because its own LightIndex, still 0 during construction, would count
    // slot 0 as taken.
    for (const TWDirect3DLight* light : siblings) taken = taken || (light != this && light->LightIndex == candidate);
    if (!taken) return candidate;
  }
}

void TWDirect3DLight::Trace(const char* text) const {
  if (host_ != nullptr && host_->LogType == dxlogAll) host_->WriteLog(text);
}

d3d::IDirect3DDevice7* TWDirect3DLight::Device() const {
  return active_ && host_ != nullptr ? host_->D3DDevice.Get() : nullptr;
}

// A repeated call while active only replaces the host; nothing is sent to its device.
void TWDirect3DLight::Start(TWDirectX* host) {
  host_ = host;
  if (active_) return;
  Trace("TWDirect3DLight.Start");
  // Must come before Apply and SetLightOn, since Device() returns null while the light is
  // inactive.
  active_ = true;
  Apply();
  SetLightOn(lightOn_);
}

void TWDirect3DLight::Stop() {
  if (!active_) return;
  // The device keeps the light as it was until the device itself goes.
  active_ = false;
  Trace("TWDirect3DLight.Stopped");
}

// LightIndex is read at each call, so changing it while started fills the new slot and leaves the
// old one as it was.
void TWDirect3DLight::Apply() {
  if (d3d::IDirect3DDevice7* device = Device()) device->SetLight(static_cast<win::DWORD>(LightIndex), &light_);
}

void TWDirect3DLight::SetLightOn(bool value) {
  // Kept even without a device, so a switch made before Start takes effect there.
  lightOn_ = value;
  // Enabled is passed with every bit set.
  const win::BOOL enable = value ? static_cast<win::BOOL>(0xFFFFFFFFu) : 0;
  if (d3d::IDirect3DDevice7* device = Device()) device->LightEnable(static_cast<win::DWORD>(LightIndex), enable);
}

void TWDirect3DLight::SetDiffuseRGB(float r, float g, float b) {
  light_.dcvDiffuse.r = r;
  light_.dcvDiffuse.g = g;
  light_.dcvDiffuse.b = b;
}

TColor TWDirect3DLight::ReadColor(const d3d::D3DCOLORVALUE& c) { return ColorFromRGBA(c.b, c.g, c.r, 0); }

// Dividing by 256 keeps channels below 1: 0xFF becomes 0.99609375 and 0x80 becomes 0.5. Alpha is
// left unchanged.
void TWDirect3DLight::WriteColor(d3d::D3DCOLORVALUE& c, TColor value) {
  c.r = static_cast<float>((value & 0xFF) / 256.0);
  c.g = static_cast<float>(((value >> 8) & 0xFF) / 256.0);
  c.b = static_cast<float>(((value >> 16) & 0xFF) / 256.0);
}

}  // namespace wdx
