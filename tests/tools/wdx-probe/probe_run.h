// Runs the wdx-probe program as a user would and collects what it says.
#pragma once

#include <string>

namespace probe_test {

struct Outcome {
  int status;  // the exit status, -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadText(const std::string& path);

// Runs "wdx-probe ARGUMENTS" from the build folder.
Outcome RunProbe(const std::string& arguments);

}  // namespace probe_test
