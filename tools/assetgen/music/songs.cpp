// Titles of the generated songs, as they stand in the modules' title fields and in the demo's table.
#include "tools/assetgen/music/songs.h"

#include <stdexcept>

namespace assetgen {

std::string SongTitle(int index) {
  // At most 20 characters: the size of a module's title field.
  static const char* const kTitles[] = {"\"Ashfall\" by Morrow", "\"Gloam\" by Nightjar", "\"Tin Heart\" by Pip"};
  if (index < 0 || index > 2) throw std::out_of_range("song index must be 0, 1 or 2");
  return kTitles[index];
}

}  // namespace assetgen
