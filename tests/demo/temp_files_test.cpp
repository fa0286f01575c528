// Unpacking helpers: reserved names, bitmap conversion, raw copies, deletion and the song table.
#include "demo/temp_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo/temp_files_bmp.h"
#include "demo/texts.h"
#include "platform/win/resources.h"
#include "wdx/common/bmp_reader.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Small bitmaps are built byte by byte, registered as program resources and unpacked by the
// helpers under test, whose files are then read back and compared. TempFilesTest gives each test a
// new folder through TMPDIR and its own resource table, and restores both afterwards. Put32 and
// Put16 write the low byte first, as the BMP format requires, and PalettizedBmp builds its headers
// and palette from them. The song table tests at the end need no files and run without the
// fixture.
void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint16_t v) { b.push_back(v & 255), b.push_back(v >> 8); }

// A palettized BMP of `bits` (4 or 8) bits per pixel from rows of palette indices, bottom-up.
Bytes PalettizedBmp(int bits, const std::vector<std::uint32_t>& palette, const std::vector<std::vector<int>>& rows) {
  // The width comes from the first row, so rows must not be empty and all need the same length.
  const int width = static_cast<int>(rows[0].size()), height = static_cast<int>(rows.size());
  // Rows are padded to whole 32-bit units. Three pixels take 24 bits at depth 8 and 12 bits at
  // depth 4, and both round up to 4 bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  // The pixels follow the 14-byte file header, the 40-byte info header and 4 bytes per colour, so
  // a palette of 4 puts them at byte 70.
  const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(palette.size());
  Bytes b = {'B', 'M'};
  Put32(b, offset + static_cast<std::uint32_t>(stride * height)), Put32(b, 0), Put32(b, offset);
  // A positive height marks the rows as bottom-up, which is why the pixel loop below runs from the
  // last row to the first.
  Put32(b, 40), Put32(b, width), Put32(b, height), Put16(b, 1), Put16(b, static_cast<std::uint16_t>(bits));
  // The colour count has to be stored, since a zero there would mean a full palette of 16 or 256
  // entries.
  Put32(b, 0), Put32(b, 0), Put32(b, 0), Put32(b, 0), Put32(b, static_cast<std::uint32_t>(palette.size())), Put32(b, 0);
  // Written low byte first, 0x123456 becomes 56 34 12 00, the blue, green, red, zero order of a
  // BMP palette.
  for (std::uint32_t c : palette) Put32(b, c);
  for (int y = height - 1; y >= 0; --y) {
    Bytes row(stride, 0);
    for (int x = 0; x < width; ++x) {
      // At 4 bits the left pixel of a pair takes the high half of the byte, so the row 0, 1, 2
      // becomes 0x01, 0x20.
      if (bits == 8) row[x] = static_cast<std::uint8_t>(rows[y][x]);
      else row[x / 2] |= static_cast<std::uint8_t>(rows[y][x] << (x % 2 ? 0 : 4));
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

// A file that cannot be opened gives an empty vector rather than an error.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The third colour has three different channels, so swapped red and blue would show in the
// comparison.
const std::vector<std::uint32_t> kPalette = {0x000000, 0xF808F8, 0x123456, 0xFFFFFF};
// Three pixels per row force padding at both depths and leave half a byte unused at 4 bits.
const std::vector<std::vector<int>> kPixels = {{0, 1, 2}, {3, 2, 1}};

class TempFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zz_temp_files_test_XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern has to be a writable array, and base_
    // is set only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base_ = pattern;
    // The flag tells an unset variable from an empty one, so that TearDown can restore either.
    if (const char* old = std::getenv("TMPDIR")) oldTmpdir_ = old, hadTmpdir_ = true;
    setenv("TMPDIR", base_.c_str(), 1);
    bitmap8_ = PalettizedBmp(8, kPalette, kPixels);
    bitmap4_ = PalettizedBmp(4, kPalette, kPixels);
    table_.Add("BITMAP", "PICTURE8", bitmap8_);
    table_.Add("BITMAP", "PICTURE4", bitmap4_);
    // Thirty bytes end inside the info header, which runs from byte 14 to 54.
    table_.Add("BITMAP", "BROKEN", std::span<const std::uint8_t>(bitmap8_).first(30));
    table_.Add("BINARY", "NFO", raw_);
    previous_ = win::InstallProgramResources(&table_);
  }
  void TearDown() override {
    win::InstallProgramResources(previous_);
    if (hadTmpdir_) setenv("TMPDIR", oldTmpdir_.c_str(), 1);
    else unsetenv("TMPDIR");
    fs::remove_all(base_);
  }

  fs::path base_;
  std::string oldTmpdir_;
  bool hadTmpdir_ = false;
  Bytes bitmap8_, bitmap4_;
  const Bytes raw_ = {'N', 'F', 'O', '\r', '\n', 0xDB, 0xB0};
  win::ResourceTable table_;
  const win::ResourceTable* previous_ = nullptr;
};

TEST_F(TempFilesTest, TempDirIsThePrivateFolderWithOneTrailingSlash) {
  const std::string dir = demo::GetTempDir();
  EXPECT_EQ(dir, base_.string() + "/zazodi-" + std::to_string(geteuid()) + "/");
  EXPECT_TRUE(fs::is_directory(dir));
}

TEST_F(TempFilesTest, NamesReservedWithinOneSecondDifferByTheirCounter) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t before = std::time(nullptr);
    const std::string first = demo::MakeTempName("bmp");
    const std::string second = demo::MakeTempName("bmp");
    // The second is part of the name, so a pair that straddles a tick is dropped and tried again,
    // up to three times.
    if (std::time(nullptr) != before) continue;  // crossed a second boundary: the names are not comparable
    std::tm local {};
    localtime_r(&before, &local);
    const std::string stem = demo::GetTempDir() + "~fs" + std::to_string(local.tm_sec);
    // The second is not padded, so in second 7 a counter of 0 gives "~fs70.bmp". Cutting off the
    // known stem leaves the counter, and stoi stops at the dot.
    const int firstCounter = std::stoi(first.substr(stem.size()));
    EXPECT_EQ(first, stem + std::to_string(firstCounter) + ".bmp");
    EXPECT_EQ(second, stem + std::to_string(firstCounter + 1) + ".bmp");
    EXPECT_TRUE(fs::is_regular_file(first));
    // The name is reserved by creating the file, which stays empty until something is saved to it.
    EXPECT_EQ(fs::file_size(second), 0u);
    return;
  }
  FAIL() << "could not reserve two names within one second";
}

TEST_F(TempFilesTest, ALinkPlantedAtTheNextNameIsSkippedNotFollowed) {
  const std::string dir = demo::GetTempDir();
  // The target does not exist, so writing through one of the links would create it, and the last
  // check would see that.
  const fs::path target = base_ / "victim";
  for (int second = 0; second < 60; ++second)  // whatever the clock says, counter 0 is planted
    fs::create_symlink(target, dir + "~fs" + std::to_string(second) + "0.txt");
  const std::string name = demo::MakeTempName("txt");
  EXPECT_FALSE(fs::is_symlink(name));
  EXPECT_TRUE(fs::is_regular_file(name));
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(TempFilesTest, SaveBitmapResourceWritesA24BitCopyOfEveryDepth) {
  // The lower-case name must find the resource added as PICTURE8, so lookup ignores case.
  for (const char* resource : {"picture8", "PICTURE4"}) {
    SCOPED_TRACE(resource);
    const std::string name = demo::SaveBitmapResource(resource);
    EXPECT_EQ(fs::path(name).extension(), ".bmp");
    const Bytes file = ReadFile(name);
    const auto bitmap = wdx::ReadBmp(file, name);
    ASSERT_EQ(bitmap->BitCount(), 24);
    ASSERT_EQ(bitmap->Width(), 3);
    ASSERT_EQ(bitmap->Height(), 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(bitmap->RgbAt(x, y), kPalette[kPixels[y][x]]) << x << "," << y;
  }
}

TEST_F(TempFilesTest, MissingOrDamagedResourcesFailWithAnError) {
  EXPECT_THROW(demo::SaveBitmapResource("NOSUCH"), std::runtime_error);
  EXPECT_ANY_THROW(demo::SaveBitmapResource("BROKEN"));
  EXPECT_THROW(demo::SaveResourceToFile("BINARY", "GONE", demo::GetTempDir() + "gone.bin"), std::runtime_error);
}

TEST_F(TempFilesTest, RawCopyKeepsTheBytesAndReplacesWhatAPreviousRunLeft) {
  const std::string fixed = demo::GetTempDir() + "song1.xm";
  // The old content is longer than the new, so a copy that did not truncate would leave a tail and
  // fail the comparison.
  std::ofstream(fixed) << "an older and much longer file";
  demo::SaveResourceToFile("binary", "nfo", fixed);
  EXPECT_EQ(ReadFile(fixed), raw_);
  const std::string reserved = demo::MakeTempName("bmp");
  demo::SaveResourceToFile("BINARY", "NFO", reserved);
  EXPECT_EQ(ReadFile(reserved), raw_);
}

TEST_F(TempFilesTest, DeleteTempFilesKeepsOnlyTheSongs) {
  const demo::TSongs songs = demo::SongTable();
  demo::TTempFiles files;
  for (int slot = 0; slot < demo::kTempFileCount; ++slot) {
    if (slot == 5) continue;  // an empty slot is skipped
    files[slot] = demo::GetTempDir() + "slot" + std::to_string(slot);
    // Deletion has to pass over a listed file that no longer exists and still handle the slots
    // after it.
    if (slot != 7) std::ofstream(files[slot]) << slot;  // slot 7's file is already gone
  }
  demo::DeleteTempFiles(files, songs);
  for (int slot = 0; slot < demo::kTempFileCount; ++slot) {
    if (files[slot].empty()) continue;
    EXPECT_EQ(fs::exists(files[slot]), slot >= 20 && slot <= 22) << "slot " << slot;
  }
}

TEST(SongTable, ThreeSongsInTheirSlotsThenNoMusic) {
  const demo::TSongs songs = demo::SongTable();
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(songs[s].FileIndex, 20 + s);
    const std::string& title = songs[s].Title;
    // This has to be fatal, because the first character is read right after it.
    ASSERT_GT(title.size(), 2u);
    EXPECT_EQ(title[0], '"');
    const std::string by = "\" by " + std::string(demo::kMusicianHandles[s]);
    EXPECT_EQ(title.substr(title.size() - by.size()), by);
  }
  EXPECT_EQ(songs[3].FileIndex, -1);
  EXPECT_EQ(songs[3].Title, "no music");
  // Indexes count from 0 while file and resource names count from 1.
  EXPECT_EQ(demo::SongFileName(1), "song2.mod");
  EXPECT_EQ(demo::SongResourceName(2), "SONG3");
}

}  // namespace
