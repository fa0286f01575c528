// A form with a host on the memory display, on a fresh DisplaySystem with our Direct3D installed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/d3d/d3d.h"
#include "platform/ddraw/display_system.h"
#include "platform/display/memory_display.h"
#include "platform/win/clock.h"
#include "wdx/basic_surface.h"
#include "wdx/host.h"

namespace wdx_test {

class ManualClock : public win::Clock {
 public:
  std::uint32_t now = 100000;
  std::uint32_t TickCount() override { return now; }
  void Sleep(std::uint32_t ms) override { now += ms; }
};

class HostFixture : public ::testing::Test {
 protected:
  explicit HostFixture(ddraw::MachineSettings settings = ddraw::MachineSettings::Default()) : machine_(settings) {
    d3d::InstallInto(*machine_, d3d::DeviceOptions{1});
    previousClock_ = win::InstallClock(&clock_);
    auto memory = std::make_unique<display::MemoryDisplay>();
    display_ = memory.get();
    application_.SetDisplay(std::move(memory));
    form_ = new app::TForm(&application_);
    form_->SetBorderStyle(app::bsNone);
    form_->SetClientWidth(64);
    form_->SetClientHeight(48);
    form_->SetBounds(100, 50);
  }
  ~HostFixture() override {
    delete form_;
    win::InstallClock(previousClock_);
  }

  // A host as the demo configures it (windowed, Direct3D on, a z-buffer), loaded.
  // Runs StartAll; the text of the host error it raised, empty when it raised none.
  std::string StartAllError() {
    try {
      host_->StartAll();
    } catch (const wdx::EWDirectXError& e) {
      return e.what();
    }
    return {};
  }

  wdx::TWDirectX* MakeHost(bool load = true) {
    host_ = new wdx::TWDirectX(form_);
    host_->DisableDirect3D = false;
    host_->UseZBuffer = true;
    host_->dxVideoMode = wdx::dxvmOnlyWindowed;
    host_->OnAfterStart = [this](app::TComponent*) { events_.push_back("AfterStart"); };
    host_->OnAfterStop = [this](app::TComponent*) { events_.push_back("AfterStop"); };
    if (load) host_->Loaded();
    return host_;
  }

  ddraw::ScopedDisplaySystem machine_;
  ManualClock clock_;
  win::Clock* previousClock_ = nullptr;
  app::TApplication application_;
  display::MemoryDisplay* display_ = nullptr;
  app::TForm* form_ = nullptr;
  wdx::TWDirectX* host_ = nullptr;
  std::vector<std::string> events_;
};

}  // namespace wdx_test
