// Reads the embedded graveyard through the family's X-file reader and gathers what the scene
// loader depends on: meshes within 16-bit indices, faces inside their vertex range, normals and
// texture coordinates for every vertex, material lists that cover every face, 64-byte frame
// matrices, and the texture names the materials carry.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace demo_test {

struct SceneFacts {
  int frames = 0, meshes = 0, triangles = 0, maxVertices = 0;
  int materialReferences = 0, inlineMaterials = 0, meshesWithSeveralMaterials = 0;
  std::set<std::string> textures;
  std::vector<std::string> problems;  // empty for a sound scene
  std::string readFailure;            // the reader's complaint, if it stopped early
};

SceneFacts ScanGraveyard(std::span<const std::uint8_t> file);

}  // namespace demo_test
