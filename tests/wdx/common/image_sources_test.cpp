// Name rules, the LocateFile search order and LoadImage's dispatch by extension.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win/resources.h"
#include "tests/wdx/common/image_test_support.h"
#include "wdx/common/image_sources.h"
#include "wdx/common/read_error.h"

namespace wdx {
namespace {

struct NameCase {
  const char* name;
  const char* extension;
  const char* withoutExtension;
};

TEST(ImageNames, ExtensionAndStem) {
  // The extension is whatever follows the last dot of the whole string, in lower case. The stem
  // drops that dot only when no separator follows it, so "a.b/c" keeps its whole name. A trailing
  // dot is removed although the extension is empty.
  const NameCase cases[] = {
      {"FLOOR.BMP", "bmp", "FLOOR"},
      {"noextension", "", "noextension"},
      {"a.b\\c", "b\\c", "a.b\\c"},  // a dot in a folder counts for the extension only
      {"a.b/c", "b/c", "a.b/c"},
      {"textures/concrete.Jpeg", "jpeg", "textures/concrete"},
      {"archive.tar.gz", "gz", "archive.tar"},
      {"trailing.", "", "trailing"},
      {"", "", ""},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(FileExtension(c.name), c.extension) << c.name;
    EXPECT_EQ(WithoutExtension(c.name), c.withoutExtension) << c.name;
  }
}

TEST(ImageNames, ExtensionIsCutAt255Characters) {
  // Of 300 letters 255 remain, already in lower case and without any error.
  EXPECT_EQ(FileExtension("x." + std::string(300, 'A')), std::string(255, 'a'));
}

TEST(ImageNames, FolderKeepsItsSeparator) {
  EXPECT_EQ(FolderOf("/opt/zazodi/zazodi"), "/opt/zazodi/");
  EXPECT_EQ(FolderOf("C:\\Demo\\zazodi.exe"), "C:\\Demo\\");
  // With no separator the result is empty, so folder plus file name still gives a usable path.
  EXPECT_EQ(FolderOf("zazodi"), "");
}

// A folder with a resource table installed and the working folder moved into it, so the
// relative candidates of the search resolve there.
class LocateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static, so the bytes outlive SetUp while the table is still in use.
    static const std::uint8_t bytes[] = {1, 2, 3};
    resources_.Add("IMAGE", "CONCRETE", bytes);
    resources_.Add("XFILE", "scene", bytes);
    // The table installed before is returned and kept, because TearDown has to put it back for
    // other tests in the same process.
    previousTable_ = win::InstallProgramResources(&resources_);
    previousFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.Path());
    // No program is written at this path; the search needs only the folder part of the name.
    exeName_ = folder_.Path() + "bin/zazodi";
  }
  void TearDown() override {
    // The process must leave the temporary folder before folder_ is destroyed, which happens after
    // TearDown.
    std::filesystem::current_path(previousFolder_);
    win::InstallProgramResources(previousTable_);
  }
  // Only existence matters to the search, so a single zero byte will do. The path may contain
  // folders.
  void Touch(const std::string& relative) { folder_.Write(relative, std::vector<std::uint8_t>{0}); }

  test::TempFolder folder_;
  win::ResourceTable resources_;
  const win::ResourceTable* previousTable_ = nullptr;
  std::filesystem::path previousFolder_;
  std::string exeName_;
  bool fromResource_ = false;
  std::string fullName_;
};

TEST_F(LocateFileTest, ResourceComesFirstAndKeepsTheName) {
  // The file exists as well, so the test shows that the resource wins. It is found as CONCRETE,
  // without the extension and whatever the case, while fullName_ keeps the name as given.
  Touch("concrete.jpg");
  ASSERT_TRUE(LocateFile(exeName_, "concrete.jpg", "", "IMAGE", fromResource_, fullName_));
  EXPECT_TRUE(fromResource_);
  EXPECT_EQ(fullName_, "concrete.jpg");
}

TEST_F(LocateFileTest, ResourceOfAnotherTypeDoesNotCount) {
  // The table does hold "scene", but as XFILE. No such file exists either, so the search fails
  // until the right type is asked for.
  EXPECT_FALSE(LocateFile(exeName_, "scene.x", "", "IMAGE", fromResource_, fullName_));
  EXPECT_FALSE(fromResource_);
  ASSERT_TRUE(LocateFile(exeName_, "Scene.X", "", "XFILE", fromResource_, fullName_));
  EXPECT_TRUE(fromResource_);
}

TEST_F(LocateFileTest, NameWithFolderIsFoundAsFile) {
  // The folder part keeps this name from matching the CONCRETE resource, which is installed in
  // this test too.
  Touch("textures/concrete.jpg");
  ASSERT_TRUE(LocateFile(exeName_, "textures/concrete.jpg", "", "IMAGE", fromResource_, fullName_));
  EXPECT_FALSE(fromResource_);
  EXPECT_EQ(fullName_, "textures/concrete.jpg");
}

TEST_F(LocateFileTest, SearchOrder) {
  struct Step {
    const char* create;
    const char* expected;  // relative to the folder unless it starts with '@' (the program's folder)
  };
  // Listed from the weakest candidate to the strongest, and the files stay in place between steps,
  // so each new one must win over those already there. The search therefore tries the bare name,
  // then the given folder, then that folder beside the program.
  const Step steps[] = {
      {"bin/textures/floor.bmp", "@textures/floor.bmp"},
      {"textures/floor.bmp", "textures/floor.bmp"},
      {"floor.bmp", "floor.bmp"},
  };
  for (const Step& step : steps) {
    Touch(step.create);
    ASSERT_TRUE(LocateFile(exeName_, "floor.bmp", "textures/", "IMAGE", fromResource_, fullName_)) << step.create;
    // The program's folder already ends in a separator and the search adds another, hence "bin//".
    // Adding 1 skips the '@' marker.
    const std::string expected = step.expected[0] == '@' ? folder_.Path() + "bin//" + (step.expected + 1) : step.expected;
    EXPECT_EQ(fullName_, expected);
    EXPECT_FALSE(fromResource_);
  }
}

TEST_F(LocateFileTest, MissKeepsTheLastCandidate) {
  EXPECT_FALSE(LocateFile(exeName_, "missing.bmp", "textures/", "IMAGE", fromResource_, fullName_));
  // After a miss the name still holds the last path tried, the one beside the program.
  EXPECT_EQ(fullName_, folder_.Path() + "bin//textures/missing.bmp");
}

TEST_F(LocateFileTest, FileNamesIgnoreCaseAndBackslashes) {
  // The result must have the spelling found on disk and a forward slash, not the form in which it
  // was asked for.
  Touch("textures/FLOOR.BMP");
  ASSERT_TRUE(LocateFile(exeName_, "floor.bmp", "textures\\", "IMAGE", fromResource_, fullName_));
  EXPECT_EQ(fullName_, "textures/FLOOR.BMP");
}

TEST_F(LocateFileTest, FolderIsNotAFile) {
  // A folder of the right name must not end the search as a hit.
  std::filesystem::create_directories(folder_.Path() + "floor.bmp");
  EXPECT_FALSE(LocateFile(exeName_, "floor.bmp", "", "IMAGE", fromResource_, fullName_));
}

TEST(LoadImage, OtherExtensionsReadNothing) {
  // Both results start out filled, which shows that LoadImage clears them even when it reads
  // nothing. The .gif path does not exist, yet there is no error: the extension is judged before
  // any file is opened.
  std::unique_ptr<gdi::Bitmap> bitmap = std::make_unique<gdi::Bitmap>(1, 1, 24);
  TTargaImage tga;
  tga.Pixels.assign(4, 1);
  EXPECT_FALSE(LoadImage(test::Corpus("bmp/g_pal8.bmp") + ".gif", false, bitmap, tga));
  EXPECT_EQ(bitmap, nullptr);
  EXPECT_TRUE(tga.Pixels.empty());
}

TEST(LoadImage, ReadsFromResources) {
  const std::vector<std::uint8_t> bmp = test::FileBytes(test::Corpus("bmp/g_pal8.bmp"));
  const std::vector<std::uint8_t> tga = test::FileBytes(test::Corpus("tga/triangle.tga"));
  win::ResourceTable table;
  table.Add("IMAGE", "PAL8", bmp);
  table.Add("IMAGE", "triangle", tga);
  const win::ResourceTable* previous = win::InstallProgramResources(&table);
  std::unique_ptr<gdi::Bitmap> bitmap;
  TTargaImage image;
  // With the resource flag set the name is looked up without its extension and regardless of case,
  // so "pal8.BMP" finds PAL8. The extension still chooses the reader.
  EXPECT_TRUE(LoadImage("pal8.BMP", true, bitmap, image));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 127);
  EXPECT_TRUE(LoadImage("Triangle.tga", true, bitmap, image));
  // The Targa load must drop the bitmap left by the load before it, or a caller would take the old
  // picture for the new one.
  EXPECT_EQ(bitmap, nullptr);
  EXPECT_EQ(image.Width, 128);
  // A missing resource throws, while false is kept for extensions that are not handled.
  EXPECT_THROW(LoadImage("absent.bmp", true, bitmap, image), ReadError);
  // The table is a local variable, so the previous one must be back before this function returns.
  win::InstallProgramResources(previous);
}

TEST(LoadImage, MissingFileNamesTheFile) {
  std::unique_ptr<gdi::Bitmap> bitmap;
  TTargaImage tga;
  try {
    LoadImage("/nonexistent/absent.bmp", false, bitmap, tga);
    FAIL() << "no error";
  } catch (const ReadError& e) {
    // The complete text is compared: the path as given, a colon and the reason.
    EXPECT_STREQ(e.what(), "/nonexistent/absent.bmp: file not found");
  }
}

}  // namespace
}  // namespace wdx
