// Running the built program headless, in folders of the test's own: captures, benchmarks, refusals.
#include "capture_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

// Starts the built program as a child process and hands back its exit code and what it printed.
// RunProgram prepares arguments and environment, forks, and has the child send its two output
// streams to files, which the parent reads and deletes after waiting. Capture goes through it and
// keeps only the exit code.
extern char** environ;

namespace e2e {

ScratchFolder::ScratchFolder(const std::string& name)
    : path_(std::filesystem::temp_directory_path() / ("zz-" + name + "-" + std::to_string(::getpid()))) {
  // The process id keeps parallel test processes apart, but two live objects of one name in the
  // same process would share a folder, the second emptying it.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

namespace {

// This process's environment without the display, with the program's temporary folder, and with
// sound and dialogs that need no one.
std::vector<std::string> ProgramEnvironment(const std::filesystem::path& temporary) {
  std::vector<std::string> out;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    // The three variables set below are dropped first, so the child never sees two entries for one
    // name.
    if (name != "DISPLAY" && name != "TMPDIR" && name != "SDL_AUDIODRIVER" && name != "ZZ_NO_DIALOGS") out.push_back(text);
  }
  out.push_back("TMPDIR=" + temporary.string());
  out.push_back("SDL_AUDIODRIVER=dummy");
  out.push_back("ZZ_NO_DIALOGS=1");
  return out;
}

// The pointers lead into the strings of words, which must outlive the result unchanged; execve
// needs the closing null.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> out;
  for (std::string& word : words) out.push_back(word.data());
  out.push_back(nullptr);
  return out;
}

// A file that cannot be opened yields an empty string. The inner scope closes the stream before
// the removal.
std::string TakeFile(const std::filesystem::path& path) {
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::remove(path);
  return text;
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::filesystem::path& working,
                      const std::filesystem::path& temporary) {
  std::filesystem::create_directories(working);
  std::filesystem::create_directories(temporary);
  // Beside the working folder, so that the folder shows only what the program wrote.
  const std::filesystem::path output = working.string() + ".stdout", errors = working.string() + ".stderr";
  std::vector<std::string> argv{std::string(ZZ_BUILD_DIR) + "/zazodi"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env = ProgramEnvironment(temporary);
  // Built before the fork, so the child allocates nothing before execve.
  std::vector<char*> argvPointers = Pointers(argv), envPointers = Pointers(env);
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Exit code 127 therefore also stands for a failed setup or a failed execve.
    if (out < 0 || err < 0 || ::chdir(working.c_str()) != 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
    ::execve(argvPointers[0], argvPointers.data(), envPointers.data());
    ::_exit(127);
  }
  ProgramRun run;
  int status = 0;
  // A failed fork or a child ended by a signal leaves exitCode at -1.
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.output = TakeFile(output);
  run.errors = TakeFile(errors);
  return run;
}

int Capture(const std::filesystem::path& folder, const std::filesystem::path& script, int frames,
            const std::filesystem::path& temporary) {
  const std::filesystem::path tmp = temporary.empty() ? folder.parent_path() : temporary;
  return RunProgram({"--capture", folder.string(), "--frames", std::to_string(frames), "--input", script.string()},
                    folder.parent_path(), tmp)
      .exitCode;
}

std::string FrameFileName(int frame) {
  char name[32];
  // Five digits is a minimum width: 123456 gives frame-123456.png.
  std::snprintf(name, sizeof(name), "frame-%05d.png", frame);
  return name;
}

}  // namespace e2e
