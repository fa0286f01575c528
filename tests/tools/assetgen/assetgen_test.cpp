// Runs the built generator twice and compares: every asset is written under its resource name,
// and a second run gives the same bytes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The arguments reach the shell unquoted, so "a b" arrives as two arguments. The program's output
// is thrown away; tests see only its exit status and files.
int RunAssetgen(const std::string& arguments) {
  const std::string command = std::string(ZZ_BUILD_DIR) + "/assetgen " + arguments + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code, so it must be unpacked. A program ended
  // by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string and no error.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AssetgenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zz_assetgen_test_XXXXXX";
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base_ = pattern;
  }
  void TearDown() override { fs::remove_all(base_); }
  fs::path base_;
};

TEST_F(AssetgenTest, WritesEveryAssetUnderItsResourceNameAndTheSameBytesEachRun) {
  // Neither output folder exists yet, so the generator has to create it.
  ASSERT_EQ(RunAssetgen((base_ / "first").string()), 0);
  ASSERT_EQ(RunAssetgen((base_ / "second").string()), 0);
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(base_ / "first")) names.insert(entry.path().filename().string());
  // A set, because directory order is unspecified. The 14 fixed names and the 12 button names
  // added below make 26, and an extra file fails as surely as a missing one.
  std::set<std::string> expected = {"GRAVEYARD.x", "CONCRETE.jpg", "GROUND.jpg", "SAND.jpg", "STONE.jpg",
                                    "PLNT06SI.bmp", "TREE19SI.bmp", "FONT.bmp", "OVERLAY.bmp", "MASK.bmp",
                                    "SONG1.xm", "SONG2.mod", "SONG3.mod", "NFO.txt"};
  for (int b = 1; b <= 6; ++b) expected.insert({"BTN" + std::to_string(b) + "A.bmp", "BTN" + std::to_string(b) + "B.bmp"});
  EXPECT_EQ(names, expected);
  // Comparing inside EXPECT_TRUE keeps binary contents out of the failure message.
  for (const std::string& name : names)
    EXPECT_TRUE(Contents(base_ / "first" / name) == Contents(base_ / "second" / name)) << name << " differs between runs";
}

TEST_F(AssetgenTest, WithoutAnOutputFolderItExplainsItsUsage) {
  // No argument and two arguments are both misuse: exactly one output folder is accepted.
  EXPECT_EQ(RunAssetgen(""), 2);
  EXPECT_EQ(RunAssetgen("a b"), 2);
}

}  // namespace
