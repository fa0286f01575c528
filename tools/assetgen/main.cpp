// assetgen OUTDIR: writes every embedded asset of the demo into OUTDIR, each named after its
// resource with the extension of its content. The output is the same on every run.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/assetgen/assets.h"
#include "tools/assetgen/music/songs.h"

namespace {

using assetgen::Bytes;

struct Asset {
  std::string fileName;
  std::function<Bytes()> make;
};

std::vector<Asset> AllAssets() {
  std::vector<Asset> assets = {
      {"GRAVEYARD.x", assetgen::MakeGraveyardX},
      {"CONCRETE.jpg", assetgen::MakeConcreteJpeg},
      {"GROUND.jpg", assetgen::MakeGroundJpeg},
      {"SAND.jpg", assetgen::MakeSandJpeg},
      {"STONE.jpg", assetgen::MakeStoneJpeg},
      {"PLNT06SI.bmp", assetgen::MakePlantBmp},
      {"TREE19SI.bmp", assetgen::MakeTreeBmp},
      {"FONT.bmp", assetgen::MakeFontBmp},
      {"OVERLAY.bmp", assetgen::MakeOverlayBmp},
      {"MASK.bmp", assetgen::MakeMaskBmp},
      {"NFO.txt", assetgen::MakeNfoText},
      {"SONG1.xm", assetgen::MakeSong1Xm},
      {"SONG2.mod", assetgen::MakeSong2Mod},
      {"SONG3.mod", assetgen::MakeSong3Mod},
  };
  for (int button = 1; button <= 6; ++button)
    for (bool highlighted : {false, true}) {
      const std::string name = "BTN" + std::to_string(button) + (highlighted ? "B" : "A") + ".bmp";
      assets.push_back({name, [button, highlighted] { return assetgen::MakeButtonBmp(button, highlighted); }});
    }
  return assets;
}

// Writes through a temporary name and renames, so an interrupted run never leaves a short file
// that a later incremental build would take for finished.
void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  const std::filesystem::path partial = path.string() + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + partial.string());
  }
  std::filesystem::rename(partial, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: assetgen OUTDIR\n");
    return 2;
  }
  try {
    const std::filesystem::path outDir = argv[1];
    std::filesystem::create_directories(outDir);
    for (const Asset& asset : AllAssets()) WriteFile(outDir / asset.fileName, asset.make());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
