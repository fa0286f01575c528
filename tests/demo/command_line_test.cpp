// The program's command line: what each option sets, and the lines it refuses with the reason.
#include "demo/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace demo {
namespace {

// Feeds option lists to ParseCommandLine through one helper, which puts a program name in front so
// that the lists hold just the options. The first test reads back the fields of the returned
// CommandLine; the second expects a CommandLineError and compares its whole text, so rewording a
// message means changing the table here too.
CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "zazodi");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, EachOptionSetsItsField) {
  const CommandLine none = Parse({});
  EXPECT_TRUE(none.captureFolder.empty());
  EXPECT_EQ(none.frames, 0);
  EXPECT_EQ(none.benchFrames, 0);
  EXPECT_FALSE(none.help || none.version);

  const CommandLine capture = Parse({"--capture", "out", "--frames", "1200", "--input", "events.txt"});
  EXPECT_EQ(capture.captureFolder, "out");
  EXPECT_EQ(capture.frames, 1200);
  EXPECT_EQ(capture.inputFile, "events.txt");
  EXPECT_EQ(Parse({"--capture", "out", "--frames", "0"}).frames, 0);  // until the program ends
  EXPECT_EQ(Parse({"--bench", "2000"}).benchFrames, 2000);
  EXPECT_TRUE(Parse({"--help"}).help);
  EXPECT_TRUE(Parse({"-h"}).help);
  EXPECT_TRUE(Parse({"--version"}).version);
}

TEST(CommandLine, RefusesWhatItCannotRunAndSaysWhy) {
  struct Case {
    std::vector<const char*> args;
    std::string message;
  };
  // The counts fail in different ways: letters, a trailing letter, below the minimum, empty, too
  // large for 32 bits, a sign, a leading space. Zero is refused for --bench, though --frames
  // accepts it above. An option missing its value gets the same message as an unknown one.
  const std::vector<Case> cases = {
      {{"--bench", "abc"}, "--bench needs a whole number from 1 up, not 'abc'"},
      {{"--bench", "2k"}, "--bench needs a whole number from 1 up, not '2k'"},
      {{"--bench", "0"}, "--bench needs a whole number from 1 up, not '0'"},
      {{"--bench", ""}, "--bench needs a whole number from 1 up, not ''"},
      {{"--bench", "99999999999"}, "--bench needs a whole number from 1 up, not '99999999999'"},
      {{"--frames", "-1"}, "--frames needs a whole number from 0 up, not '-1'"},
      {{"--frames", "+5"}, "--frames needs a whole number from 0 up, not '+5'"},
      {{"--frames", " 5"}, "--frames needs a whole number from 0 up, not ' 5'"},
      {{"--capture"}, "unknown or incomplete option '--capture'"},
      {{"--bench"}, "unknown or incomplete option '--bench'"},
      {{"--fullscreen"}, "unknown or incomplete option '--fullscreen'"},
      {{"--bench", "10", "--capture", "out"}, "--bench and --capture cannot be used together"},
  };
  for (const Case& c : cases) {
    try {
      Parse(c.args);
      // Reached only when Parse returns without throwing; the failure is non-fatal, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const CommandLineError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace demo
