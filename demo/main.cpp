// The program entry: options, the DirectX version gate, then the application with the main form
// on a real display, or on the capture display (--capture, --bench) where there is none.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "demo/assets/asset_resources.h"
#include "demo/command_line.h"
#include "demo/main_form.h"
#include "demo/version_gate.h"
#include "platform/app/application.h"
#include "platform/audio/audio.h"
#include "platform/d3d/d3d.h"
#include "platform/ddraw/display_system.h"
#include "platform/display/capture_display.h"
#include "platform/display/sdl_display.h"
#include "platform/win/message_box.h"
#include "platform/win/process_heap.h"
#include "platform/win/resources.h"

namespace {

constexpr const char* kUsage =
    "zazodi - the NORVISK farewell demo\n"
    "\n"
    "usage: zazodi [--capture DIR [--frames N] [--input FILE]] [--bench N] [--help] [--version]\n"
    "\n"
    "Without options the demo opens its window on the X display ($DISPLAY).\n"
    "  --capture DIR  run without a display on a virtual 60 Hz clock; every frame is written as\n"
    "                 DIR/frame-00001.png onwards and the music as DIR/audio.wav\n"
    "  --frames N     stop the capture after N frames (0: run until the program closes)\n"
    "  --input FILE   play input events: one per line, FRAME key NAME | key ctrl+NAME |\n"
    "                 move X Y | down X Y | up X Y (client coordinates)\n"
    "  --bench N      render N frames headless, frame limiter off, nothing written; prints\n"
    "                 frames, fps, first_frame_ms and peak_rss_mb\n"
    "Keys: Escape quits; Up/Down scroll the text viewer; Ctrl+D debug line; Ctrl+F frame limiter.\n"
    "Mouse: the buttons on the frame switch views and songs; drag anywhere else to move the window.\n";

// The machine our DirectDraw layer presents: the screen's size at 32 bits.
void InstallDisplaySystem(int screenWidth, int screenHeight) {
  // Starts from the default machine and replaces only the desktop mode. Direct3D is installed into
  // the system before it becomes the current one, so whoever picks it up finds both.
  ddraw::MachineSettings settings = ddraw::MachineSettings::Default();
  settings.desktopMode = {static_cast<win::DWORD>(screenWidth), static_cast<win::DWORD>(screenHeight), 32};
  auto system = std::make_shared<ddraw::DisplaySystem>(settings);
  d3d::InstallInto(*system);
  ddraw::SetDisplaySystem(system);
}

// Runs the whole demo on the display it is given and takes ownership of it. A failed version check
// shows a message and also returns 0, so the exit code does not tell the two endings apart.
int RunDemo(std::unique_ptr<app::DisplayBackend> display, bool frameLimiter) {
  app::TApplication application;
  application.SetDisplay(std::move(display));
  if (!demo::CheckDirectXVersion()) {
    win::MessageBox(demo::VersionGateMessage(), "NORVISK", win::MB_ICONERROR | win::MB_OK);
    return 0;
  }
  // The size is asked of the application because the display parameter was moved from above and is
  // now null.
  InstallDisplaySystem(application.Display()->ScreenWidth(), application.Display()->ScreenHeight());
  application.Initialize();
  application.Title = "NORVISK";
  demo::TMainForm* form = nullptr;
  // CreateForm sets the pointer through its reference parameter, so the frame limiter can only be
  // chosen after this call; it must be set before Run starts the loop.
  application.CreateForm(form);
  form->State.FrameSync = frameLimiter;
  application.Run();
  return 0;
}

// Serves both --capture and --bench. A benchmark's count takes precedence over --frames, and its
// folder is empty because ParseCommandLine refuses the two options together.
std::unique_ptr<display::CaptureDisplay> MakeCaptureDisplay(const demo::CommandLine& o) {
  display::CaptureOptions capture;
  capture.folder = o.captureFolder;
  capture.frames = o.benchFrames > 0 ? o.benchFrames : o.frames;
  if (!o.inputFile.empty()) {
    std::ifstream in(o.inputFile);
    // Ends up in main's handler, which prints the text and exits with 1.
    if (!in) throw std::runtime_error("cannot read the input script " + o.inputFile);
    capture.script = display::ParseInputScript(in);
  }
  audio::SetCaptureMode(true);
  // Without a folder the callback stays an empty std::function, so a benchmark hands the display
  // no sound renderer. Spelling out the type on one side lets the lambda on the other convert to
  // it.
  auto render = o.captureFolder.empty() ? std::function<void(std::int16_t*, std::size_t)>()
                                        : [](std::int16_t* out, std::size_t frames) { audio::RenderCapture(out, frames); };
  return std::make_unique<display::CaptureDisplay>(capture, render);
}

// The start time comes from main, so the first frame's figure includes start-up work as well as
// drawing.
int RunBench(const demo::CommandLine& o, std::chrono::steady_clock::time_point start) {
  auto display = MakeCaptureDisplay(o);
  double firstFrameMs = -1;
  std::chrono::steady_clock::time_point firstFrame;
  // Must be hooked up before the display is moved into RunDemo. The lambda writes to this
  // function's locals by reference, which works because they outlive that call.
  display->OnFrame = [&](int frame) {
    if (frame != 1) return;
    firstFrame = std::chrono::steady_clock::now();
    firstFrameMs = std::chrono::duration<double, std::milli>(firstFrame - start).count();
  };
  display::CaptureDisplay* capture = display.get();
  RunDemo(std::move(display), false);
  const int frames = capture ? o.benchFrames : 0;
  // The clock runs from the first frame to the return of RunDemo, closing down included. That span
  // covers one frame fewer than were drawn, hence frames - 1 below: 601 frames with 10 s after the
  // first give 600 / 10 = 60.0 fps.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - firstFrame).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux reports ru_maxrss in kilobytes, so dividing by 1024 gives megabytes. A first_frame_ms of
  // -1 means that frame 1 was never reported.
  std::printf("frames %d fps %.1f first_frame_ms %.1f peak_rss_mb %.1f\n", frames,
              seconds > 0 ? (frames - 1) / seconds : 0.0, firstFrameMs, usage.ru_maxrss / 1024.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Read before anything else so that heap preparation, option parsing and resource set-up count
  // towards first_frame_ms.
  const auto start = std::chrono::steady_clock::now();
  win::PrepareProcessHeap();
  demo::CommandLine options;
  try {
    options = demo::ParseCommandLine(argc, argv);
  } catch (const demo::CommandLineError& error) {
    std::fprintf(stderr, "zazodi: %s (see --help)\n", error.what());
    return 2;
  }
  // The comma operator prints and then yields 0 as the exit code. Help wins when --version is
  // given too.
  if (options.help) return std::fputs(kUsage, stdout), 0;
  if (options.version) return std::puts("zazodi 1.0.0"), 0;
  // Has to precede the demo, whose asset unpacking looks up resources by name and throws when one
  // is not found.
  win::InstallProgramResources(&demo::AssetResources());
  try {
    // The headless modes are decided before the display is probed, so they also work where no X
    // display exists.
    if (options.benchFrames > 0) return RunBench(options, start);
    if (!options.captureFolder.empty()) return RunDemo(MakeCaptureDisplay(options), true);
    if (!display::DisplayAvailable()) {
      std::puts("No display found (DISPLAY is not set or cannot be opened): run with --capture DIR to record the demo instead.");
      return 0;
    }
    return RunDemo(display::CreateSdlDisplay(), true);
  } catch (const std::exception& error) {
    // Failures while running exit with 1, whereas a command line that cannot be parsed exits with
    // 2 above.
    std::fprintf(stderr, "zazodi: %s\n", error.what());
    return 1;
  }
}
