// Common ground of the component tests: an owner, a host on it and a fake device in the host.
#pragma once

#include <gtest/gtest.h>

#include "platform/app/component.h"
#include "tests/wdx/fake_device.h"
#include "tests/wdx/host_double.h"
#include "wdx/host.h"

namespace wdx::testing {

class ComponentTest : public ::testing::Test {
 protected:
  ComponentTest() : host(&owner) {
    device = new FakeDevice;
    host.D3DDevice = win::ComPtr<d3d::IDirect3DDevice7>::Attach(device);
  }
  // Components made on the owner go before the host, as on a form where the host comes first.
  ~ComponentTest() override {
    while (owner.ComponentCount() > 1) delete owner.Components(owner.ComponentCount() - 1);
  }

  app::TComponent owner{nullptr};
  TWDirectX host;
  FakeDevice* device;  // owned by host.D3DDevice
};

}  // namespace wdx::testing
