// Running the built program in capture mode, headless, into a folder of the test's own.
#include "capture_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace e2e {

// The program is run as a child process with its output discarded, and its frames are left in a
// folder for the test to inspect. The process id keeps parallel runs apart, and leftovers under
// the same name are removed first.
ScratchFolder::ScratchFolder(const std::string& name)
    : path_(std::filesystem::temp_directory_path() / ("zz-" + name + "-" + std::to_string(::getpid()))) {
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

int Capture(const std::filesystem::path& folder, const std::filesystem::path& script, int frames,
            const std::filesystem::path& temporary) {
  const std::filesystem::path tmp = temporary.empty() ? folder.parent_path() : temporary;
  std::filesystem::create_directories(tmp);
  const std::string command = "env -u DISPLAY TMPDIR=" + tmp.string() +
                              " SDL_AUDIODRIVER=dummy ZZ_NO_DIALOGS=1 " + std::string(ZZ_BUILD_DIR) + "/zazodi --capture " +
                              folder.string() + " --frames " + std::to_string(frames) + " --input " + script.string() +
                              " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  // The wait status is unpacked to the plain exit code, and -1 means there was no normal exit.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string FrameFileName(int frame) {
  // Padding to five digits makes frame 7 "frame-00007.png".
  char name[32];
  std::snprintf(name, sizeof(name), "frame-%05d.png", frame);
  return name;
}

}  // namespace e2e
