// Running wdx-probe for the tests (see probe_run.h).
#include "probe_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace probe_test {

std::string ReadText(const std::string& path) {
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0;) text.append(buffer.data(), n);
    std::fclose(f);
  }
  return text;
}

Outcome RunProbe(const std::string& arguments) {
  // Each test runs in a process of its own, so the process id keeps the capture files apart.
  const std::string base = std::string(ZZ_BUILD_DIR) + "/wdx-probe-run-" + std::to_string(::getpid());
  const std::string command =
      std::string(ZZ_BUILD_DIR) + "/wdx-probe " + arguments + " >" + base + ".out 2>" + base + ".err";
  const int status = std::system(command.c_str());
  Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(base + ".out"), ReadText(base + ".err")};
  std::remove((base + ".out").c_str());
  std::remove((base + ".err").c_str());
  return outcome;
}

}  // namespace probe_test
