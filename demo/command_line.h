// The program's command line: what to run (the window, a capture, a benchmark) and with what.
#pragma once

#include <stdexcept>
#include <string>

namespace demo {

struct CommandLine {
  std::string captureFolder;  // --capture DIR
  int frames = 0;             // --frames N; 0: until the program ends
  std::string inputFile;      // --input FILE
  int benchFrames = 0;        // --bench N; 0: no benchmark
  bool help = false, version = false;
};

// A command line the program cannot run; what() says which argument and why.
class CommandLineError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The options of argv[1 .. argc - 1]. Counts are written in digits alone, --bench's from 1 up and
// --frames' from 0 up: "--bench 2k" or "--frames -1" is refused rather than read as some other count.
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace demo
