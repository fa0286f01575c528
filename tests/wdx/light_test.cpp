// Lights: defaults, colour conversions, slot choice among sibling lights, and what reaches the device.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "tests/wdx/component_fixture.h"
#include "wdx/light.h"

namespace wdx {
namespace {

using testing::ComponentTest;
using LightComponent = ComponentTest;

// A new light holds usable values before any device is involved. White is stored as 255 / 256 =
// 0.99609375, which reads back as 254 or 0xFE in each channel, because reading multiplies by 255.
TEST_F(LightComponent, Defaults) {
  TWDirect3DLight light(&owner);
  EXPECT_EQ(light.LightType(), d3d::D3DLIGHT_DIRECTIONAL);
  EXPECT_EQ(light.DiffuseColor(), 0xFEFEFEu);
  EXPECT_EQ(light.Light().dcvDiffuse.r, 0.99609375f);
  EXPECT_EQ(light.Light().dcvDiffuse.a, 0);
  EXPECT_EQ(light.SpecularColor(), 0u);
  EXPECT_EQ(light.AmbientColor(), 0u);
  // Compared bit by bit, so that the exact float is fixed and not just a value near it.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(light.Range()), 0x5DCCB70Bu);
  EXPECT_FALSE(light.LightOn());
  EXPECT_FALSE(light.Active());
  EXPECT_EQ(light.Host(), nullptr);
}

// A colour as written, the colour read back, and the floats expected in between. The colour read
// back may be one lower per channel.
struct ColorCase {
  TColor written, readBack;
  float r, g, b;
};

// Writing divides a channel by 256, reading multiplies by 255 and rounds. For 0xB4 that is 180 /
// 256 = 0.703125, then 179.3, so 179 or 0xB3. For 3 it is 2.99, which rounds back to 3, so small
// values survive.
TEST_F(LightComponent, ColoursAreWrittenOver256AndReadBackOver255) {
  const ColorCase cases[] = {
      {0xFFFFFF, 0xFEFEFE, 0.99609375f, 0.99609375f, 0.99609375f},
      {0xB4B4B4, 0xB3B3B3, 0.703125f, 0.703125f, 0.703125f},
      {0x000080, 0x000080, 0.5f, 0, 0},  // red in the low byte; 127.5 rounds to the even 128
      {0x810000, 0x800000, 0, 0, 129 / 256.0f},
      {0x010203, 0x010203, 3 / 256.0f, 2 / 256.0f, 1 / 256.0f},
      {0xFF000000, 0, 0, 0, 0},  // the top byte is not a channel
  };
  for (const ColorCase& c : cases) {
    TWDirect3DLight light(&owner);
    light.SetSpecularColor(c.written);
    EXPECT_EQ(light.SpecularColor(), c.readBack) << std::hex << c.written;
    EXPECT_EQ(light.Light().dcvSpecular.r, c.r);
    EXPECT_EQ(light.Light().dcvSpecular.g, c.g);
    EXPECT_EQ(light.Light().dcvSpecular.b, c.b);
  }
}

TEST_F(LightComponent, ColourWritesLeaveAlphaAlone) {
  TWDirect3DLight light(&owner);
  // The RGB setters store floats as given, unlike the colour setters, which divide.
  light.SetDiffuseRGB(155, 155, 155);
  EXPECT_EQ(light.Light().dcvDiffuse.g, 155);  // neither divided nor clamped
  light.SetAmbientColor(0xFFFFFF);
  EXPECT_EQ(light.Light().dcvAmbient.a, 0);
  EXPECT_EQ(light.Light().dcvDiffuse.a, 0);
}

TEST_F(LightComponent, IndexIsTheLowestFreeAmongSiblingLights) {
  auto* a = new TWDirect3DLight(&owner);
  auto* b = new TWDirect3DLight(&owner);
  auto* c = new TWDirect3DLight(&owner);
  EXPECT_EQ(a->LightIndex, 0);
  EXPECT_EQ(b->LightIndex, 1);
  EXPECT_EQ(c->LightIndex, 2);
  delete a;
  // Deleting the first light frees its slot, and the next light takes it.
  EXPECT_EQ((new TWDirect3DLight(&owner))->LightIndex, 0);
  c->LightIndex = 7;
  // The search looks at the current indices, which are 0, 1 and 7 after the change above, so 2 is
  // the lowest one free.
  EXPECT_EQ((new TWDirect3DLight(&owner))->LightIndex, 2);
  // Lights of another owner do not count; a light without an owner takes 0.
  app::TComponent other(nullptr);
  EXPECT_EQ((new TWDirect3DLight(&other))->LightIndex, 0);
  TWDirect3DLight orphan(nullptr);
  EXPECT_EQ(orphan.LightIndex, 0);
}

TEST_F(LightComponent, StartSetsAndSwitchesTheLight) {
  for (bool on : {true, false}) {
    // The device outlives the lights of both passes, so its record is emptied each time.
    device->calls.clear();
    TWDirect3DLight light(&owner);
    light.LightIndex = 3;
    light.SetLightOn(on);
    EXPECT_TRUE(device->calls.empty());  // inactive: only stored
    light.Start(&host);
    EXPECT_TRUE(light.Active());
    // Start sends the description first and the switch second, and sends the switch even for a
    // light that is off. True reaches the device as -1.
    EXPECT_EQ(device->calls, (std::vector<std::string>{"SetLight 3", on ? "LightEnable 3 -1" : "LightEnable 3 0"}));
    EXPECT_EQ(device->lights[3].dltType, d3d::D3DLIGHT_DIRECTIONAL);
  }
}

TEST_F(LightComponent, ChangesReachTheDeviceOnlyThroughApplyOrLightOn) {
  TWDirect3DLight light(&owner);
  light.SetLightOn(true);
  light.Start(&host);
  device->calls.clear();
  light.SetPositionX(5);
  light.SetPosition(MakeVector(1, 2, 3));
  light.SetDiffuseRGB(0.5f, 0.25f, 0);
  // The setters change just the stored light, even while it is active, so several changes can be
  // made and sent together.
  EXPECT_TRUE(device->calls.empty());
  EXPECT_EQ(device->lights[0].dvPosition.x, 0);
  light.Apply();
  EXPECT_EQ(device->lights[0].dvPosition.y, 2);
  EXPECT_EQ(device->lights[0].dcvDiffuse.g, 0.25f);
  light.SetLightOn(false);
  EXPECT_EQ(device->enabled[0], 0);
  // Apply sends the description without touching the switch, and SetLightOn sends the switch
  // without the description.
  EXPECT_EQ(device->calls, (std::vector<std::string>{"SetLight 0", "LightEnable 0 0"}));
}

TEST_F(LightComponent, StopTellsTheDeviceNothingAndStartSetsTheLightAgain) {
  host.LogType = dxlogAll;
  TWDirect3DLight light(&owner);
  light.SetLightOn(true);
  light.Start(&host);
  light.Start(&host);  // already active: nothing more
  light.Stop();
  EXPECT_FALSE(light.Active());
  light.Apply();  // inactive: nothing
  light.Start(&host);
  // Two pairs for three calls of Start: the repeated one, Stop and the inactive Apply add nothing.
  // Stopping does not switch the light off on the device.
  EXPECT_EQ(device->calls,
            (std::vector<std::string>{"SetLight 0", "LightEnable 0 -1", "SetLight 0", "LightEnable 0 -1"}));
  EXPECT_EQ(testing::Record(host).log,
            (std::vector<std::string>{"TWDirect3DLight.Start", "TWDirect3DLight.Stopped", "TWDirect3DLight.Start"}));
}

// The error level is not enough for the Start and Stopped traces, so nothing may be logged at
// either of these two levels.
TEST_F(LightComponent, TracesOnlyAtFullLogging) {
  for (TdxLogging level : {dxlogNone, dxlogError}) {
    host.LogType = level;
    TWDirect3DLight light(&owner);
    light.Start(&host);
    light.Stop();
  }
  EXPECT_TRUE(testing::Record(host).log.empty());
}

}  // namespace
}  // namespace wdx
