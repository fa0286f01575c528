// The private temporary folder and exclusive creation: the folder is ours and closed to others,
// planted links are refused or replaced but never followed.
#include "platform/win/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Tests the temporary folder helpers against a real file system. The fixture redirects TMPDIR to a
// fresh directory, PrivateTempFolder then creates or checks its per-user folder in there, and the
// file helpers are tried on names that are free, taken or occupied by symbolic links. Contents are
// read back through ReadAll, which follows links, so tests about links also look at the link
// itself. The last test runs two writers against one name.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Points $TMPDIR at a fresh folder of the test's own for its duration.
class TempFolderTest : public ::testing::Test {
 protected:
  // mkdtemp overwrites the X characters in place, so the pattern is a writable array. The old
  // TMPDIR value is copied into a string before setenv, which may invalidate the pointer getenv
  // returned.
  void SetUp() override {
    char pattern[] = "/tmp/zz_temp_folder_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base_ = pattern;
    const char* old = std::getenv("TMPDIR");
    hadTmpdir_ = old != nullptr;
    if (old) oldTmpdir_ = old;
    setenv("TMPDIR", base_.c_str(), 1);
  }
  // A variable that was unset is removed again rather than left empty, since the two are different
  // states for later tests.
  void TearDown() override {
    if (hadTmpdir_) setenv("TMPDIR", oldTmpdir_.c_str(), 1);
    else unsetenv("TMPDIR");
    fs::remove_all(base_);
  }
  // The folder name ends in the effective user id, so each user gets a separate folder under a
  // shared TMPDIR.
  fs::path OurFolder() const { return base_ / ("zazodi-" + std::to_string(geteuid())); }

  fs::path base_;
  std::string oldTmpdir_;
  bool hadTmpdir_ = false;
};

TEST_F(TempFolderTest, CreatesAPrivateFolderInsideTmpdir) {
  const std::string folder = win::PrivateTempFolder();
  EXPECT_EQ(folder, OurFolder().string() + "/");
  struct stat info {};
  ASSERT_EQ(lstat(OurFolder().c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // The mask drops the file type bits, leaving the permissions: all for the owner, none for group
  // and others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(win::PrivateTempFolder(), folder);  // kept and reused
}

TEST_F(TempFolderTest, TightensAFolderOfOursThatOthersCouldEnter) {
  fs::create_directory(OurFolder());
  // chmod sets the mode exactly, whereas the mode given at creation is narrowed by the umask.
  chmod(OurFolder().c_str(), 0777);
  win::PrivateTempFolder();
  struct stat info {};
  ASSERT_EQ(lstat(OurFolder().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(TempFolderTest, RefusesALinkOrAFileInPlaceOfTheFolder) {
  fs::create_directory(base_ / "elsewhere");
  fs::create_directory_symlink(base_ / "elsewhere", OurFolder());
  // The link leads to a real directory, so a check that followed links would accept it.
  EXPECT_THROW(win::PrivateTempFolder(), std::runtime_error);
  // Removes the link and not the directory behind it, freeing the name for the plain file.
  fs::remove(OurFolder());
  std::ofstream(OurFolder()) << "not a folder";
  EXPECT_THROW(win::PrivateTempFolder(), std::runtime_error);
}

TEST_F(TempFolderTest, ExclusiveCreationNeverReusesOrFollowsANameThatIsTaken) {
  const std::string folder = win::PrivateTempFolder();
  const std::string name = folder + "fresh.bin";
  EXPECT_TRUE(win::TryCreateExclusive(name));
  EXPECT_FALSE(win::TryCreateExclusive(name));
  const fs::path target = base_ / "victim";
  fs::create_symlink(target, folder + "planted.bin");  // dangling: creating through it would make the target
  EXPECT_FALSE(win::TryCreateExclusive(folder + "planted.bin"));
  EXPECT_FALSE(fs::exists(target));
  EXPECT_THROW(win::WriteNewFile(folder + "planted.bin", Bytes("data")), std::runtime_error);
  EXPECT_FALSE(fs::exists(target));
  // A taken name is reported as false, but a failure of another kind, here a missing parent
  // directory, throws. A caller can therefore read false as a reason to try another name.
  EXPECT_THROW(win::TryCreateExclusive(folder + "no/such/folder"), std::runtime_error);
}

TEST_F(TempFolderTest, ReplaceFileOverwritesAFileAndReplacesALinkWithoutTouchingItsTarget) {
  const std::string folder = win::PrivateTempFolder();
  win::ReplaceFile(folder + "stone.jpg", Bytes("first run"));
  // The second text is shorter on purpose: writing over "first run" without truncating would leave
  // "secondrun".
  win::ReplaceFile(folder + "stone.jpg", Bytes("second"));
  EXPECT_EQ(ReadAll(folder + "stone.jpg"), "second");

  const fs::path target = base_ / "victim";
  std::ofstream(target) << "precious";
  fs::create_symlink(target, folder + "song1.xm");
  win::ReplaceFile(folder + "song1.xm", Bytes("module"));
  // Reading the content alone would not tell a replaced link from one written through, hence this
  // check and the one on the target.
  EXPECT_FALSE(fs::is_symlink(folder + "song1.xm"));
  EXPECT_EQ(ReadAll(folder + "song1.xm"), "module");
  EXPECT_EQ(ReadAll(target), "precious");
}

// Two programs unpacking at once write the same fixed names: neither fails, the file ends up
// whole with one of the two contents, and no staging file is left behind.
TEST_F(TempFolderTest, ReplaceFileFromTwoWritersAtOnceNeverFailsNorMixes) {
  const std::string folder = win::PrivateTempFolder();
  const std::string path = folder + "concrete.jpg";
  // Different letters and lengths make a mixture visible: the first text written over the second
  // without truncation would leave 1904 trailing b's.
  const std::string first(4096, 'a'), second(6000, 'b');
  auto writer = [&](const std::string& text, std::atomic<int>& failures) {
    for (int i = 0; i < 300; ++i) {
      try {
        // An exception that left the thread's function would end the whole process, so it is
        // caught and counted here.
        win::ReplaceFile(path, Bytes(text));
      } catch (const std::exception&) {
        ++failures;
      }
    }
  };
  std::atomic<int> failures{0};
  // std::thread copies its arguments, and an atomic can't be copied, so the counter is passed by
  // std::ref. It must outlive both threads, which the joins below ensure.
  std::thread a(writer, std::cref(first), std::ref(failures)), b(writer, std::cref(second), std::ref(failures));
  a.join();
  b.join();
  EXPECT_EQ(failures.load(), 0);
  const std::string content = ReadAll(path);
  EXPECT_TRUE(content == first || content == second) << content.size() << " bytes";
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
  // The folder is new for this test, so the one entry is the target itself and a leftover staging
  // file would raise the count.
  EXPECT_EQ(entries, 1);
}

}  // namespace
