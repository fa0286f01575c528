// The program entry: the DirectX version gate, then the application with the main form.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "demo/assets/asset_resources.h"
#include "demo/main_form.h"
#include "demo/version_gate.h"
#include "platform/app/application.h"
#include "platform/d3d/d3d.h"
#include "platform/ddraw/display_system.h"
#include "platform/display/sdl_display.h"
#include "platform/win/message_box.h"
#include "platform/win/resources.h"

namespace {

constexpr const char* kUsage =
    "zazodi - the NORVISK farewell demo\n"
    "\n"
    "usage: zazodi [--help] [--version]\n"
    "\n"
    "Without options the demo opens its window on the X display ($DISPLAY).\n"
    "Keys: Escape quits; Up/Down scroll the text viewer; Ctrl+D debug line; Ctrl+F frame limiter.\n"
    "Mouse: the buttons on the frame switch views and songs; drag anywhere else to move the window.\n";

// The machine our DirectDraw layer presents: the real screen's size at 32 bits.
void InstallDisplaySystem(int screenWidth, int screenHeight) {
  ddraw::MachineSettings settings = ddraw::MachineSettings::Default();
  settings.desktopMode = {static_cast<win::DWORD>(screenWidth), static_cast<win::DWORD>(screenHeight), 32};
  auto system = std::make_shared<ddraw::DisplaySystem>(settings);
  d3d::InstallInto(*system);
  ddraw::SetDisplaySystem(system);
}

int RunDemo(std::unique_ptr<app::DisplayBackend> display) {
  app::TApplication application;
  application.SetDisplay(std::move(display));
  if (!demo::CheckDirectXVersion()) {
    win::MessageBox(demo::VersionGateMessage(), "NORVISK", win::MB_ICONERROR | win::MB_OK);
    return 0;
  }
  InstallDisplaySystem(application.Display()->ScreenWidth(), application.Display()->ScreenHeight());
  application.Initialize();
  application.Title = "NORVISK";
  demo::TMainForm* form = nullptr;
  application.CreateForm(form);
  application.Run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--version")) {
      std::puts("zazodi 1.0.0");
      return 0;
    }
    std::fprintf(stderr, "zazodi: unknown option '%s' (see --help)\n", argv[i]);
    return 2;
  }
  win::InstallProgramResources(&demo::AssetResources());
  if (!display::DisplayAvailable()) {
    std::puts("No display found (DISPLAY is not set or cannot be opened): the demo needs an X server to open its window.");
    return 0;
  }
  try {
    return RunDemo(display::CreateSdlDisplay());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zazodi: %s\n", error.what());
    return 1;
  }
}
