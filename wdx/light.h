// TWDirect3DLight: one Direct3D light held as a D3DLIGHT7 record, its fields exposed as properties,
// sent to the host's device on Start and Apply and switched on or off through LightOn.
#pragma once

#include "platform/app/component.h"
#include "wdx/hosted_component.h"
#include "wdx/common/dx_math.h"
#include "wdx/types.h"

namespace d3d {
class IDirect3DDevice7;
}

namespace wdx {

class TWDirectX;

using TD3DLightType = d3d::D3DLIGHTTYPE;
inline constexpr TD3DLightType D3DLIGHT_INVALID_0 = static_cast<TD3DLightType>(0);

// The default range: the largest range the original device accepted (bit pattern 0x5DCCB70B).
inline constexpr float kDefaultLightRange = 1.8439089e18f;

class TWDirect3DLight : public app::TComponent, public THostedComponent {
 public:
  // Takes the lowest light slot that no sibling light of the same owner uses.
  explicit TWDirect3DLight(app::TComponent* owner);

  HostedKind Kind() const override { return HostedKind::Light; }
  void Start(TWDirectX* host) override;
  void Stop() override;
  // Sends the whole record to the device again.
  void Apply();

  TWDirectX* Host() const { return host_; }
  bool Active() const { return active_; }
  int LightIndex = 0;
  bool LightOn() const { return lightOn_; }
  void SetLightOn(bool value);

  TD3DLightType LightType() const { return static_cast<TD3DLightType>(light_.dltType); }
  void SetLightType(TD3DLightType value) { light_.dltType = value; }
  // TColor (red in the low byte) <-> the record's float channels: written as byte/256, read back
  // through ColorFromRGBA, so a value does not survive the round trip (white reads 0xFEFEFE).
  TColor DiffuseColor() const { return ReadColor(light_.dcvDiffuse); }
  TColor SpecularColor() const { return ReadColor(light_.dcvSpecular); }
  TColor AmbientColor() const { return ReadColor(light_.dcvAmbient); }
  void SetDiffuseColor(TColor value) { WriteColor(light_.dcvDiffuse, value); }
  void SetSpecularColor(TColor value) { WriteColor(light_.dcvSpecular, value); }
  void SetAmbientColor(TColor value) { WriteColor(light_.dcvAmbient, value); }

  float PositionX() const { return light_.dvPosition.x; }
  float PositionY() const { return light_.dvPosition.y; }
  float PositionZ() const { return light_.dvPosition.z; }
  void SetPositionX(float value) { light_.dvPosition.x = value; }
  void SetPositionY(float value) { light_.dvPosition.y = value; }
  void SetPositionZ(float value) { light_.dvPosition.z = value; }
  float DirectionX() const { return light_.dvDirection.x; }
  float DirectionY() const { return light_.dvDirection.y; }
  float DirectionZ() const { return light_.dvDirection.z; }
  void SetDirectionX(float value) { light_.dvDirection.x = value; }
  void SetDirectionY(float value) { light_.dvDirection.y = value; }
  void SetDirectionZ(float value) { light_.dvDirection.z = value; }
  float Range() const { return light_.dvRange; }
  void SetRange(float value) { light_.dvRange = value; }
  float FallOff() const { return light_.dvFalloff; }
  void SetFallOff(float value) { light_.dvFalloff = value; }
  float Attenuation0() const { return light_.dvAttenuation0; }
  float Attenuation1() const { return light_.dvAttenuation1; }
  float Attenuation2() const { return light_.dvAttenuation2; }
  void SetAttenuation0(float value) { light_.dvAttenuation0 = value; }
  void SetAttenuation1(float value) { light_.dvAttenuation1 = value; }
  void SetAttenuation2(float value) { light_.dvAttenuation2 = value; }
  float Theta() const { return light_.dvTheta; }
  float Phi() const { return light_.dvPhi; }
  void SetTheta(float value) { light_.dvTheta = value; }
  void SetPhi(float value) { light_.dvPhi = value; }

  // Per-frame updates; neither reaches the device before Apply.
  void SetPosition(const D3DVECTOR& v) { light_.dvPosition = v; }
  // Raw channel values, neither divided nor clamped (a point light may use values far above 1).
  void SetDiffuseRGB(float r, float g, float b);

  const d3d::D3DLIGHT7& Light() const { return light_; }

 private:
  static TColor ReadColor(const d3d::D3DCOLORVALUE& c);
  static void WriteColor(d3d::D3DCOLORVALUE& c, TColor value);
  int LowestFreeIndex() const;
  void Trace(const char* text) const;
  // The host's device while started; null otherwise.
  d3d::IDirect3DDevice7* Device() const;

  TWDirectX* host_ = nullptr;
  bool active_ = false;
  bool lightOn_ = false;
  d3d::D3DLIGHT7 light_{};
};

}  // namespace wdx
