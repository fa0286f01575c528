// wdx-probe xfile: the scene tree as text, the one JSON object, and one line on stderr with exit
// status 1 for files the scene component cannot read.
#include <gtest/gtest.h>

#include <string>

#include "probe_run.h"

namespace {

using probe_test::Outcome;

// Options follow the path in the same string, and the shell splits them at the space.
Outcome ProbeXFile(const std::string& arguments) { return probe_test::RunProbe("xfile " + arguments); }

std::string Corpus(const char* file) { return std::string(ZZ_TESTDATA) + "/xfile/" + file; }

TEST(ProbeXFile, TreeAsText) {
  const Outcome outcome = ProbeXFile(Corpus("test_cube_text.x"));
  EXPECT_EQ(outcome.status, 0);
  // Each level of the tree is indented by two more spaces, and the last line sums up all frames
  // and meshes. The cube's 12 faces are triangles already, so both counts are 12.
  EXPECT_EQ(outcome.out,
            "frame \"Root\"\n"
            "  frame \"Cube\"\n"
            "    mesh \"Cube\": 24 vertices, 12 faces, 12 triangles, 1 materials\n"
            "total: 2 frames, 1 meshes, 24 vertices, 12 faces, 12 triangles\n");
  EXPECT_EQ(outcome.err, "");
}

TEST(ProbeXFile, OneJsonObject) {
  // The binary cube must give the same numbers as the text cube above, whichever encoding was
  // read. A mesh without textures still prints an empty list.
  const std::pair<const char*, const char*> cases[] = {
      {"test_cube_binary.x",
       "{\"frames\": 2, \"meshes\": [{\"name\": \"Cube\", \"vertices\": 24, \"faces\": 12, \"triangles\": 12, "
       "\"materials\": 1, \"textures\": []}], \"totals\": {\"frames\": 2, \"meshes\": 1, \"vertices\": 24, "
       "\"faces\": 12, \"triangles\": 12}}\n"},
      // Quads count twice among the triangles; the texture comes from the material list.
      {"tiger.x",
       "{\"frames\": 0, \"meshes\": [{\"name\": \"Body1\", \"vertices\": 303, \"faces\": 599, \"triangles\": 602, "
       "\"materials\": 1, \"textures\": [\"tiger.bmp\"]}], \"totals\": {\"frames\": 0, \"meshes\": 1, "
       "\"vertices\": 303, \"faces\": 599, \"triangles\": 602}}\n"},
  };
  // The tiger's 599 faces give 602 triangles, which fits three quads, each adding one. Its mesh
  // stands outside any frame, hence the 0.
  for (const auto& [file, json] : cases) {
    const Outcome outcome = ProbeXFile(Corpus(file) + " --json");
    EXPECT_EQ(outcome.status, 0) << file;
    EXPECT_EQ(outcome.out, json) << file;
  }
}

TEST(ProbeXFile, UnreadableFilesGiveOneLineAndStatusOne) {
  // A damaged scene, a missing file, and a file that exists but is no scene at all.
  const std::string files[] = {Corpus("bad_OV_GetNextToken.x"), Corpus("no-such-file.x"), Corpus("../MANIFEST.md")};
  for (const std::string& file : files) {
    // With --json on, a failure must still leave stdout empty and not print a partial object.
    const Outcome outcome = ProbeXFile(file + " --json");
    EXPECT_EQ(outcome.status, 1) << file;
    EXPECT_EQ(outcome.out, "") << file;
    EXPECT_NE(outcome.err.find(file), std::string::npos) << outcome.err;
    // The first newline must also be the last character, so there is exactly one line. For an
    // empty text both sides would be npos, but the search for the file name above has failed by
    // then.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
  }
}

TEST(ProbeXFile, MisuseShowsTheUsage) {
  EXPECT_EQ(ProbeXFile("").status, 2);
  // The file is readable, so only the unknown option can be the cause of status 2.
  EXPECT_EQ(ProbeXFile(Corpus("tiger.x") + " --yaml").status, 2);
}

}  // namespace
