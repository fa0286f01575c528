// Running the built program headless, in folders of the test's own: captures, benchmarks, refusals.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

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

// What a run of the program printed and how it ended.
struct ProgramRun {
  int exitCode = -1;  // -1 when it did not exit
  std::string output, errors;  // its standard output and standard error
};

// Runs the built program with `arguments` (each word passed on as it is) in the folder `working`,
// without a display, audio and dialogs silenced, its temporary folder `temporary`.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::filesystem::path& working,
                      const std::filesystem::path& temporary);

// Runs `zazodi --capture folder --frames N --input script` without a display, audio and dialogs
// silenced, its temporary folder inside `temporary` (default: beside `folder`); frames 0 runs until
// the program ends. The exit code (-1 when it did not exit).
int Capture(const std::filesystem::path& folder, const std::filesystem::path& script, int frames,
            const std::filesystem::path& temporary = {});

// "frame-00042.png": the name the capture gives frame 42.
std::string FrameFileName(int frame);

}  // namespace e2e
