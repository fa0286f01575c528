// wdx-probe: looks into the files the component family reads. A small dispatcher over the
// subcommands of one table; each subcommand lives in its own probe_<name>.cpp.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "tools/wdx-probe/probe.h"

namespace wdx::probe {

// Picks a subcommand by the first argument, runs it on the remaining ones and turns its outcome
// into the exit code. Both the lookup and the usage text read the same table, so a new subcommand
// needs a declaration here and a row there. Misuse ends with 2, a reported failure with 1, and
// otherwise the subcommand's own result is returned.
int ProbeImage(Args args);  // probe_image.cpp
int ProbeXFile(Args args);  // probe_xfile.cpp
int ProbeWave(Args args);   // probe_wave.cpp

struct Command {
  std::string_view name;
  std::string_view arguments;
  std::string_view summary;
  int (*run)(Args);
};

constexpr Command kCommands[] = {
    {"image", "FILE [--png OUT]", "width, height and bit depth; --png writes the pixels read (TGA with alpha)",
     ProbeImage},
    {"xfile", "FILE [--json]", "the frame and mesh tree the scene component builds, with each mesh's counts", ProbeXFile},
    {"wave", "FILE", "format, channels, rate, bits, data bytes and samples of a PCM wave the sound buffers accept",
     ProbeWave},
};

int Usage() {
  std::fprintf(stderr, "usage: wdx-probe COMMAND ARGUMENTS\n");
  for (const Command& c : kCommands) {
    // A string_view need not end in a zero byte, so each is printed with its length as the
    // precision.
    std::fprintf(stderr, "  wdx-probe %.*s %.*s\n      %.*s\n", int(c.name.size()), c.name.data(),
                 int(c.arguments.size()), c.arguments.data(), int(c.summary.size()), c.summary.data());
  }
  return 2;
}

const Command* Find(std::string_view name) {
  for (const Command& c : kCommands) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

}  // namespace wdx::probe

int main(int argc, char** argv) {
  using namespace wdx::probe;
  const Command* command = argc >= 2 ? Find(argv[1]) : nullptr;
  // Returning here also guarantees argc >= 2 below, which keeps argv + 2 within the array.
  if (!command) return Usage();
  const std::vector<std::string> args(argv + 2, argv + argc);
  try {
    return command->run(args);
  } catch (const UsageError&) {
    return Usage();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wdx-probe: %s\n", e.what());
    return 1;
  }
}
