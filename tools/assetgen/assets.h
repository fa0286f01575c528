// Every asset the generator makes, one function each; main writes them under their resource names.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

using Bytes = std::vector<std::uint8_t>;

Bytes MakeConcreteJpeg();
Bytes MakeGroundJpeg();
Bytes MakeSandJpeg();
Bytes MakeStoneJpeg();
Bytes MakeFontBmp();
Bytes MakeOverlayBmp();
Bytes MakeMaskBmp();
Bytes MakePlantBmp();
Bytes MakeTreeBmp();
// Button 1-6, normal (highlighted = false) or highlighted look.
Bytes MakeButtonBmp(int button, bool highlighted);
Bytes MakeGraveyardX();
Bytes MakeNfoText();

}  // namespace assetgen
