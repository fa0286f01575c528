// Unpacking helpers for the demo's assets; all files go to the private temporary folder.
#include "demo/temp_files.h"

#include <unistd.h>

#include <ctime>
#include <stdexcept>
#include <string>

#include "demo/temp_files_bmp.h"
#include "demo/texts.h"
#include "platform/win/resources.h"
#include "platform/win/temp_folder.h"

namespace demo {
namespace {

constexpr int kFirstSongSlot = 20;
constexpr std::array<std::string_view, 3> kSongResources = {"SONG1", "SONG2", "SONG3"};
constexpr std::array<std::string_view, 3> kSongFiles = {"song1.xm", "song2.mod", "song3.mod"};

int CurrentSecond() {
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);
  return local.tm_sec;
}

std::span<const std::uint8_t> RequireResource(std::string_view type, std::string_view name) {
  const auto bytes = win::FindResource(type, name);
  if (!bytes) throw std::runtime_error("Resource not found: " + std::string(type) + " " + std::string(name));
  return *bytes;
}

}  // namespace

std::string GetTempDir() { return win::PrivateTempFolder(); }

std::string MakeTempName(std::string_view extension) {
  const std::string base = GetTempDir() + "~fs" + std::to_string(CurrentSecond());
  // The exclusive creation is the existence test: a taken name (file, folder or planted link)
  // moves the counter on instead of being opened.
  for (unsigned counter = 0;; ++counter) {
    const std::string name = base + std::to_string(counter) + "." + std::string(extension);
    if (win::TryCreateExclusive(name)) return name;
  }
}

std::string SaveBitmapResource(std::string_view resourceName) {
  const std::vector<std::uint8_t> bmp = ConvertBmpTo24Bits(RequireResource(win::RT_BITMAP, resourceName), resourceName);
  const std::string name = MakeTempName("bmp");
  win::ReplaceFile(name, bmp);
  return name;
}

void SaveResourceToFile(std::string_view type, std::string_view name, const std::string& fileName) {
  win::ReplaceFile(fileName, RequireResource(type, name));
}

void DeleteTempFiles(const TTempFiles& files, const TSongs& songs) {
  for (int slot = 0; slot < kTempFileCount; ++slot) {
    bool isSong = false;
    for (int s = 0; s < 3; ++s) isSong = isSong || songs[s].FileIndex == slot;
    if (isSong || files[slot].empty()) continue;
    unlink(files[slot].c_str());  // a file that is gone or locked is simply skipped
  }
}

TSongs SongTable() {
  TSongs songs;
  for (int s = 0; s < 3; ++s) songs[s] = {kFirstSongSlot + s, std::string(SongTitle(s))};
  songs[3] = {-1, "no music"};
  return songs;
}

std::string_view SongResourceName(int song) { return kSongResources.at(song); }
std::string_view SongFileName(int song) { return kSongFiles.at(song); }

}  // namespace demo
