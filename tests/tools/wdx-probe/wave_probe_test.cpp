// wdx-probe wave: its one-line report for the waves the sound buffers accept, one line on
// stderr and exit status 1 for those they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "probe_run.h"

namespace {

using probe_test::Outcome;

// The file name goes to the shell unquoted, so it must hold no spaces or shell characters.
Outcome ProbeWave(const std::string& file) { return probe_test::RunProbe("wave " + std::string(ZZ_TESTDATA) + "/wav/" + file); }

TEST(ProbeWave, ReportsTheWavesTheBuffersAccept) {
  // The sample count is the data size divided by the bytes of one sample over all channels: 14876
  // / (2 channels * 2 bytes) = 3719, and 88200 / 2 = 44100.
  const std::pair<const char*, const char*> cases[] = {
      {"footfall00.wav", "format 1 channels 2 rate 44100 bits 16 data 14876 samples 3719\n"},
      {"wav_s16.wav", "format 1 channels 1 rate 44100 bits 16 data 88200 samples 44100\n"},
      {"wav_u8.wav", "format 1 channels 1 rate 44100 bits 8 data 44100 samples 44100\n"},
  };
  for (const auto& [file, line] : cases) {
    Outcome outcome = ProbeWave(file);
    EXPECT_EQ(outcome.status, 0) << file;
    EXPECT_EQ(outcome.out, line) << file;
    EXPECT_EQ(outcome.err, "") << file;
  }
}

TEST(ProbeWave, RefusedWavesGiveOneLineAndStatusOne) {
  // Each reason is only a fragment of the message. The refusals cover a format tag other than 1, a
  // RIFF size that does not fit the file, and a file that cannot be opened.
  const std::pair<const char*, const char*> cases[] = {
      {"test-44100Hz-2ch-32bit-float-le.wav", "format tag 0x0003 is not PCM"},
      {"wav_ima_adpcm.wav", "format tag 0x0011 is not PCM"},
      {"bad_test-44100Hz-le-1ch-4bytes-early-eof.wav", "RIFF size 17700 disagrees"},
      {"bad_test-44100Hz-le-1ch-4bytes-incomplete-chunk.wav", "RIFF size 17700 disagrees"},
      {"no-such.wav", "cannot be opened"},
  };
  for (const auto& [file, reason] : cases) {
    Outcome outcome = ProbeWave(file);
    EXPECT_EQ(outcome.status, 1) << file;
    // Nothing may reach stdout on a refusal, so a caller reading it gets no half report.
    EXPECT_EQ(outcome.out, "") << file;
    EXPECT_NE(outcome.err.find(reason), std::string::npos) << file << ": " << outcome.err;
    // The single newline proves that the reason was found in a one-line message.
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << file;
  }
}

}  // namespace
