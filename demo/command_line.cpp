// Reading the program's command line (see command_line.h).
#include "demo/command_line.h"

#include <charconv>
#include <string_view>

namespace demo {
namespace {

// std::from_chars skips no blanks and stops at the first character that is not part of the number,
// so the whole text must be consumed to pass. "2k" yields 2 but leaves stop on the k; "-1" parses
// completely and then fails the test against least; empty text and values too large for int come
// back as an error.
int ParseCount(std::string_view option, std::string_view text, int least) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < least)
    throw CommandLineError(std::string(option) + " needs a whole number from " + std::to_string(least) + " up, not '" +
                           std::string(text) + "'");
  return value;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Taken before any branch moves i on. An option that needs a value but stands last matches no
    // branch and ends in the final else, so argv is not read past argc - 1.
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") line.help = true;
    else if (arg == "--version") line.version = true;
    else if (arg == "--capture" && hasValue) line.captureFolder = argv[++i];
    else if (arg == "--frames" && hasValue) line.frames = ParseCount(arg, argv[++i], 0);
    else if (arg == "--input" && hasValue) line.inputFile = argv[++i];
    else if (arg == "--bench" && hasValue) line.benchFrames = ParseCount(arg, argv[++i], 1);
    else throw CommandLineError("unknown or incomplete option '" + std::string(arg) + "'");
  }
  // A benchmark writes nothing: a capture folder beside it would be a promise it does not keep.
  if (line.benchFrames > 0 && !line.captureFolder.empty()) throw CommandLineError("--bench and --capture cannot be used together");
  return line;
}

}  // namespace demo
