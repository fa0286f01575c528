// The temporary files of the demo's assets: names reserved in the private temporary folder,
// resources copied or converted into them, their deletion once the scene is loaded, and the song
// table that points at the three song files.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace demo {

// One slot per unpacked file: 0-11 buttons, 12 overlay, 13 scene, 14-17 textures, 18-19 sprites,
// 20-22 songs, 23 font, 24 NFO.
inline constexpr int kTempFileCount = 25;
using TTempFiles = std::array<std::string, kTempFileCount>;

struct TSong {
  int FileIndex = -1;  // slot of the song's file, -1 for "no music"
  std::string Title;
};
inline constexpr int kSongCount = 4;
using TSongs = std::array<TSong, kSongCount>;

// The private temporary folder with one trailing '/'.
std::string GetTempDir();

// Reserves and returns a fresh name "~fs" + seconds + counter + "." + extension in the temporary
// folder; the file is created empty so that the next call cannot get the same name.
std::string MakeTempName(std::string_view extension);

// Converts the RT_BITMAP resource to a 24-bit BMP file under MakeTempName("bmp"); returns its name.
std::string SaveBitmapResource(std::string_view resourceName);

// Copies the bytes of resource (type, name) unchanged to fileName (replacing what is there).
void SaveResourceToFile(std::string_view type, std::string_view name, const std::string& fileName);

// Deletes every existing file named in files except the songs' slots; single failures are ignored.
void DeleteTempFiles(const TTempFiles& files, const TSongs& songs);

// The song table: songs 0-2 in slots 20-22 with their titles, then "no music".
TSongs SongTable();
// Resource name and fixed file name of song i (0-2): "SONG1" / "song1.xm" and so on.
std::string_view SongResourceName(int song);
std::string_view SongFileName(int song);

}  // namespace demo
