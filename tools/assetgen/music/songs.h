// The demo's three songs, composed and rendered to module files by code: the same bytes every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// SONG1: an XM module (version 1.04) of 238924 bytes.
std::vector<std::uint8_t> MakeSong1Xm();
// SONG2: a 31-sample "M.K." MOD module of 286752 bytes.
std::vector<std::uint8_t> MakeSong2Mod();
// SONG3: a tiny chip-style "M.K." MOD module of 7760 bytes.
std::vector<std::uint8_t> MakeSong3Mod();
// The title of song 0, 1 or 2 as it stands in the module's title field ("\"Name\" by Handle").
std::string SongTitle(int index);

}  // namespace assetgen
