// Unpacking the embedded assets into the temporary folder and pointing the components at them.
#include "demo/main_form.h"
#include "wdx/host.h"
#include "wdx/surface_components.h"
#include "wdx/texture.h"
#include "wdx/xfile_scene.h"

namespace demo {

// Writes the embedded images, scene, songs and text into the temporary folder and hands the
// resulting paths to the components that load them. TempFiles is indexed by fixed slots: 0-11
// buttons, 12 overlay, 13 scene, 14-17 textures, 18-19 the two texture components' images, 20-22
// songs, 23 font, 24 text. Files are written before a component receives their path.
void TMainForm::UnpackAssets() {
  app::TStrings& images = WDirectDrawFlexibleSurface1->Images();
  images.Clear();
  static constexpr const char* kButtons[12] = {"BTN1A", "BTN1B", "BTN2A", "BTN2B", "BTN3A", "BTN3B",
                                               "BTN4A", "BTN4B", "BTN5A", "BTN5B", "BTN6A", "BTN6B"};
  for (int i = 0; i < 12; ++i) {
    TempFiles[static_cast<std::size_t>(i)] = MakeTempName("bmp");
    SaveResourceToFile("IMAGE", kButtons[i], TempFiles[static_cast<std::size_t>(i)]);
  }
  // Images was cleared above, so list index and slot agree: BTN3B is entry 5 in both.
  for (int i = 0; i < 12; ++i) images.Add(TempFiles[static_cast<std::size_t>(i)]);
  TempFiles[12] = SaveBitmapResource("overlay");
  WDirectDrawSurface2->Image = TempFiles[12];
  // Packs to 0xF808F8; the outer bytes are equal, so red and blue could swap without changing the
  // key.
  WDirectDrawSurface2->SetColorKey(248 | (8 << 8) | (248 << 16));
  TempFiles[13] = MakeTempName("x");
  SaveResourceToFile("BINARY", "GRAVEYARD", TempFiles[13]);
  static constexpr const char* kTextures[4] = {"concrete", "ground", "sand", "stone"};
  for (int i = 0; i < 4; ++i) {
    // Joined without a separator, so GetTempDir() has to end in one.
    TempFiles[static_cast<std::size_t>(14 + i)] = GetTempDir() + kTextures[i] + ".jpg";
    SaveResourceToFile("IMAGE", kTextures[i], TempFiles[static_cast<std::size_t>(14 + i)]);
  }
  WDirect3DxFile1->SetXFile(TempFiles[13]);
  WDirectX->Path3DxFiles = GetTempDir();
  TempFiles[18] = SaveBitmapResource("PLNT06SI");
  WDirect3DTexture1->Image = TempFiles[18];
  TempFiles[19] = SaveBitmapResource("TREE19SI");
  WDirect3DTexture2->Image = TempFiles[19];
  WDirectX->PathImages = GetTempDir();
  for (int song = 0; song < 3; ++song) {
    TempFiles[static_cast<std::size_t>(20 + song)] = GetTempDir() + std::string(SongFileName(song));
    SaveResourceToFile("BINARY", SongResourceName(song), TempFiles[static_cast<std::size_t>(20 + song)]);
  }
  Songs = SongTable();
  TempFiles[23] = SaveBitmapResource("font");
  surfFont->Image = TempFiles[23];
  surfFont->SetColorKey(0);
  TempFiles[24] = MakeTempName("bmp");
  SaveResourceToFile("BINARY", "nfo", TempFiles[24]);
  NfoEdit = std::make_unique<app::TStrings>();
  NfoEdit->LoadFromFile(TempFiles[24]);
  for (int i = 0; i < 9; ++i) NfoEdit->Add("");
}

}  // namespace demo
