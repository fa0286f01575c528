// Running the built program in capture mode, headless, into a folder of the test's own.
#pragma once

#include <filesystem>
#include <string>

namespace e2e {

// A fresh folder under the system's temporary folder, removed again on destruction.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs `zazodi --capture folder --frames N --input script` without a display, audio and dialogs
// silenced, its temporary folder inside `temporary` (default: beside `folder`); frames 0 runs until
// the program ends. The exit code (-1 when it did not exit).
int Capture(const std::filesystem::path& folder, const std::filesystem::path& script, int frames,
            const std::filesystem::path& temporary = {});

// "frame-00042.png": the name the capture gives frame 42.
std::string FrameFileName(int frame);

}  // namespace e2e
